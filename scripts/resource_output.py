"""Where the resource generators (scripts/write-*-resources) write: the tree's resources/ folder, or the
folder given with --out (the resources check writes into a temporary one and compares)."""

import argparse
import os

TREE_RESOURCES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources"))


def output_root(description):
    """Parses the generator's command line and answers the folder to write into."""
    parser = argparse.ArgumentParser(description=description,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", metavar="DIR",
                        help="write into DIR (by resource path) instead of the tree's resources/ folder")
    args = parser.parse_args()
    return os.path.abspath(args.out) if args.out else TREE_RESOURCES


def input_path(root, relative):
    """A file a generator reads and writes back: its copy under root when it has one, else the tree's."""
    own = os.path.join(root, relative)
    return own if os.path.exists(own) else os.path.join(TREE_RESOURCES, relative)
