#!/usr/bin/env python3
"""Writes the demo's 31x31 icon as a block-image file (marker 0xFD, the
ignored segment and offset words, the data length, then width, height and
four plane rows per image row, bit 7 leftmost)."""
import struct
import sys

W = H = 31


def colour(x, y):
    cx, cy = x - 15, y - 15
    d = cx * cx + cy * cy
    if d > 225:
        return 15                     # white, like the active client area
    if d > 169:
        return 9                      # light-blue ring
    if 8 <= y <= 10 and 8 <= x <= 22:
        return 14                     # the Z: top bar
    if 20 <= y <= 22 and 8 <= x <= 22:
        return 14                     # bottom bar
    if 10 < y < 20 and abs((22 - (y - 10) * 14 // 10) - x) <= 1:
        return 14                     # the diagonal
    return 1                          # dark blue face


def main(path):
    row_bytes = (W + 7) // 8
    data = struct.pack("<HH", W, H)
    for y in range(H):
        for plane in range(4):
            bits = bytearray(row_bytes)
            for x in range(W):
                if colour(x, y) >> plane & 1:
                    bits[x // 8] |= 0x80 >> (x % 8)
            data += bytes(bits)
    with open(path, "wb") as out:
        out.write(bytes([0xFD]) + struct.pack("<HHH", 0xA000, 0, len(data)) + data)


if __name__ == "__main__":
    main(sys.argv[1])
