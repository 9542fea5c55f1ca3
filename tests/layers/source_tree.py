"""The walk over the tree's source files that the layer checkers share."""
import os

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def source_files(root, tops, skip=None):
    """Repository paths ("engine/core/log.h") of the source files under each
    folder of tops, folders and files in name order. The folder skip, with
    everything under it, is left out."""
    for top in tops:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
            if skip and (rel_dir == skip or rel_dir.startswith(skip + "/")):
                dirnames[:] = []
                continue
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    yield rel_dir + "/" + name
