"""Drive a running Pivarel editor from Python.

The editor listens on a Unix-domain socket named after its process id (the "handle" a
plug-in receives as its last argument).  Each message is one kind byte, a 32-bit
little-endian length and that many bytes of UTF-8:

    S + text      a request ("PivarelCtl:..."), answered with A once handled
    G + capacity  read the caption (the reply slot), answered with T + text

    import sys, pivarelctl
    with pivarelctl.Editor(sys.argv[-1]) as editor:
        layers = int(editor.get("Prefs.Layers"))
        editor.set("Layer1.Zoom1", 50)
        editor.send("PivarelCtl:Exit")

get() raises KeyError for a key the editor does not know; quit() closes the editor.
"""

import os
import socket
import struct
import uuid

__all__ = ["Editor", "EditorError", "PREFIX", "socket_path", "parse_handle"]

PREFIX = "PivarelCtl:"
MAX_PAYLOAD = 64 * 1024
# The start of the caption with which the editor refuses "Quit" while there are unsaved changes.
QUIT_REFUSED = "Quit refused"
# How much of the caption get() keeps to put it back after an unknown key.
_KEPT_CAPTION = 16384


class EditorError(OSError):
    """The editor could not be reached, or the connection to it broke."""


def socket_folder():
    runtime = os.environ.get("XDG_RUNTIME_DIR", "")
    if runtime.startswith("/"):
        return os.path.join(runtime, "pivarel")
    return "/tmp/pivarel-%d" % os.geteuid()


def socket_path(handle):
    return os.path.join(socket_folder(), "ctl-%d" % handle)


def parse_handle(text):
    """A handle as plug-ins receive it: a signed decimal number, blanks around it."""
    value = int(str(text).strip(" \t\r\n\v\f"), 10)
    if value <= 0:
        raise EditorError("no editor has the handle %d" % value)
    return value


def _format_value(value):
    # The editor reads numbers without an exponent: write floats in fixed notation.
    if isinstance(value, float):
        return "%.6f" % value
    return str(value)


class Editor:
    """A connection to the editor named by handle (its process id)."""

    def __init__(self, handle, path=None):
        self.handle = parse_handle(handle)
        self.path = path or socket_path(self.handle)
        self._sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            self._sock.connect(self.path)
            creds = self._sock.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED,
                                          struct.calcsize("3i"))
            _, uid, _ = struct.unpack("3i", creds)
            if uid != os.geteuid():
                raise EditorError("the control socket %s belongs to another user" % self.path)
        except OSError as error:
            self._sock.close()
            if isinstance(error, EditorError):
                raise
            raise EditorError("cannot reach the editor at %s: %s"
                              % (self.path, error.strerror or error)) from error

    def close(self):
        self._sock.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _write(self, kind, payload):
        if len(payload) > MAX_PAYLOAD:
            raise ValueError("a message holds at most %d bytes" % MAX_PAYLOAD)
        try:
            self._sock.sendall(kind + struct.pack("<I", len(payload)) + payload)
        except OSError as error:
            raise EditorError("the connection to the editor was lost: %s" % error) from error

    def _read_exactly(self, count):
        data = b""
        while len(data) < count:
            try:
                chunk = self._sock.recv(count - len(data))
            except OSError as error:
                raise EditorError("the connection to the editor was lost: %s" % error) from error
            if not chunk:
                raise EditorError("the editor closed the connection")
            data += chunk
        return data

    def _read(self, kind):
        header = self._read_exactly(5)
        length = struct.unpack("<I", header[1:5])[0]
        if header[0:1] != kind or length > MAX_PAYLOAD:
            raise EditorError("the editor sent an unexpected answer")
        return self._read_exactly(length)

    def send(self, text):
        """Sends a text (a request, or a caption) and waits until the editor handled it."""
        self._write(b"S", text.encode("utf-8"))
        self._read(b"A")

    def caption(self, capacity=256):
        """The editor's caption, cut to capacity - 1 characters (UTF-16 units)."""
        self._write(b"G", struct.pack("<I", capacity))
        return self._read(b"T").decode("utf-8", errors="replace")

    def get(self, key, capacity=256):
        """GetValue of a key such as "Prefs.Layers" or "Layer2.Zoom1": the value as text,
        cut to capacity - 1 characters as caption() cuts it.

        Raises KeyError for a key the editor does not know (a layer number out of range,
        a misspelt name).  The editor answers such a request by leaving its caption as it
        was, so a caption that no value can equal is set first; when it is still there
        after the request, the caption from before is put back and KeyError raised."""
        before = self.caption(_KEPT_CAPTION)
        sentinel = "pivarelctl: no value " + uuid.uuid4().hex
        self.send(sentinel)
        self.send("%sGetValue %s" % (PREFIX, key))
        if self.caption(len(sentinel) + 1) == sentinel:
            # A caption that reads as a request is never sent back: it would run.
            if not before.startswith(PREFIX):
                self.send(before)
            raise KeyError(key)
        return self.caption(capacity)

    def set(self, key, value):
        """SetValue of a key; floats are written with six decimals."""
        self.send("%sSetValue %s=%s" % (PREFIX, key, _format_value(value)))

    def exit(self):
        """Ends the plug-in run: the whole run becomes one undo step."""
        self.send(PREFIX + "Exit")

    def quit(self, discard=False):
        """Closes the editor as File, Exit does.  While the design has unsaved changes the
        editor stays open and its caption says why (raised here as EditorError), unless
        discard is set: then the changes are dropped."""
        self.send(PREFIX + ("Quit discard" if discard else "Quit"))
        if not discard:
            try:
                reply = self.caption()
            except EditorError:
                return  # the editor closed before it could answer
            if reply.startswith(QUIT_REFUSED):
                raise EditorError(reply)
