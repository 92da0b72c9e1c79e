"""Mirror X: mirrors the design left to right by negating OffsetX1 and OffsetX2 of every
layer. Replies carry two decimals, so offsets are mirrored to two decimals."""

import sys

import pivarelctl


def main():
    with pivarelctl.Editor(sys.argv[-1]) as editor:
        try:
            layers = int(editor.get("Prefs.Layers"))
            for n in range(1, layers + 1):
                for key in ("OffsetX1", "OffsetX2"):
                    name = "Layer%d.%s" % (n, key)
                    editor.set(name, -float(editor.get(name)))
        finally:
            editor.exit()


if __name__ == "__main__":
    main()
