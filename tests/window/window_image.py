"""Pictures of a window: read an X window dump (xwd), write it as a PNG for a
person to look at, and find where a colour sits in it. Standard library only,
so the window test needs nothing beyond the X tools."""

import struct
import zlib


class Image:
    """Rows of (r, g, b) bytes, width * 3 bytes per row."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows

    def pixel(self, x, y):
        row = self.rows[y]
        return row[3 * x], row[3 * x + 1], row[3 * x + 2]


def _shift_of(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift, mask


def read_xwd(path):
    """Decodes the ZPixmap dumps xwd writes of 24- and 32-bit visuals."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 100:
        raise ValueError(f"{path}: too short for a window dump")
    # The header is 25 32-bit fields; their byte order is given by the dump
    # itself (xwd writes its own host's order, readers check the version).
    order = ">"
    if struct.unpack(">I", data[4:8])[0] != 7:
        order = "<"
        if struct.unpack("<I", data[4:8])[0] != 7:
            raise ValueError(f"{path}: not an X window dump (version 7)")
    h = struct.unpack(order + "25I", data[:100])
    header_size, pixmap_format, depth, width, height = h[0], h[2], h[3], h[4], h[5]
    byte_order, bits_per_pixel, bytes_per_line = h[7], h[11], h[12]
    red_mask, green_mask, blue_mask = h[14], h[15], h[16]
    ncolors = h[19]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32) or depth < 24:
        raise ValueError(f"{path}: unsupported dump (format {pixmap_format}, {bits_per_pixel} bits, depth {depth})")
    offset = header_size + 12 * ncolors
    if len(data) < offset + bytes_per_line * height:
        raise ValueError(f"{path}: pixel data cut short")
    step = bits_per_pixel // 8
    endian = "big" if byte_order == 1 else "little"
    shifts = [_shift_of(m) for m in (red_mask, green_mask, blue_mask)]
    rows = []
    for y in range(height):
        start = offset + y * bytes_per_line
        line = data[start:start + width * step]
        out = bytearray(width * 3)
        for x in range(width):
            v = int.from_bytes(line[x * step:(x + 1) * step], endian)
            for c, (shift, mask) in enumerate(shifts):
                out[3 * x + c] = ((v >> shift) & mask) * 255 // mask if mask else 0
        rows.append(bytes(out))
    return Image(width, height, rows)


def write_png(image, path):
    raw = b"".join(b"\x00" + row for row in image.rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def colour_mask(image, match, step=2):
    """The (x, y) points, sampled every `step` pixels, whose colour passes `match(r, g, b)`."""
    points = []
    for y in range(0, image.height, step):
        row = image.rows[y]
        for x in range(0, image.width, step):
            i = 3 * x
            if match(row[i], row[i + 1], row[i + 2]):
                points.append((x, y))
    return points


def largest_blob(points, step=2):
    """Centroid and size of the largest 8-connected group of sampled points, or
    None. Taking the largest group keeps stray pixels of the same colour (a
    unit's aura, a UI icon) from pulling the centre away."""
    left = set(points)
    best = []
    while left:
        seed = left.pop()
        group = [seed]
        stack = [seed]
        while stack:
            x, y = stack.pop()
            for dx in (-step, 0, step):
                for dy in (-step, 0, step):
                    n = (x + dx, y + dy)
                    if n in left:
                        left.remove(n)
                        group.append(n)
                        stack.append(n)
        if len(group) > len(best):
            best = group
    if not best:
        return None
    cx = sum(p[0] for p in best) / len(best)
    cy = sum(p[1] for p in best) / len(best)
    return cx, cy, len(best)
