"""Writes RGBA pixel rows as a PNG file. Standard library only; shared by the
picture generators in this folder."""
import struct
import zlib


def png(width, height, pixels):
    """pixels: `height` rows of `width` (r, g, b, a) tuples, 0..255."""
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
