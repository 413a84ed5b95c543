"""Drawing the game's pictures: see scripts/write-pictures."""
