"""One module per screen family; each has draw(book)."""
