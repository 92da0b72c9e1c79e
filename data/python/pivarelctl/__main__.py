"""python3 -m pivarelctl HANDLE TEXT...           sends each text, prints the caption after it
   python3 -m pivarelctl HANDLE --transcript FILE  checks lines "request → expected caption"
"""

import argparse
import sys

from . import Editor, EditorError

ARROW = " \u2192 "


def run_texts(editor, texts):
    for text in texts:
        editor.send(text)
        print(editor.caption())
    return 0


def run_transcript(editor, path):
    passed = failed = 0
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            request, arrow, expected = line.partition(ARROW)
            editor.send(request)
            if not arrow:
                continue  # a request whose caption is not checked
            got = editor.caption()
            if got == expected:
                passed += 1
            else:
                failed += 1
                print("%s:%d: %s\n  expected %r\n  got      %r" % (path, number, request, expected, got))
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m pivarelctl",
                                     description="Send control requests to a running Pivarel editor.")
    parser.add_argument("handle", help="the editor's handle (its process id)")
    parser.add_argument("texts", nargs="*", help="texts to send; the caption is printed after each")
    parser.add_argument("--transcript", metavar="FILE",
                        help='check the lines "request \u2192 expected caption" of FILE')
    args = parser.parse_args(argv)
    if not args.texts and not args.transcript:
        parser.error("give texts to send or --transcript FILE")
    try:
        with Editor(args.handle) as editor:
            code = run_texts(editor, args.texts)
            if args.transcript:
                code = max(code, run_transcript(editor, args.transcript))
            return code
    except (EditorError, ValueError) as error:
        print("pivarelctl: %s" % error, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
