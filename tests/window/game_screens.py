"""What a capture of the game window shows, told from colours alone: the
arena floor, the player's buff area on it and the big green button of the
login and game-over screens. Thresholds are loose on purpose (lighting,
blending and window size change the exact values); each finder keeps only
the largest blob of its colour, so units and effects of a similar colour do
not move the answer much."""

import collections

import window_image

STEP = 2  # sample every second pixel: plenty for blobs tens of pixels wide


def floor_colour(image):
    """The arena floor's colour (the commonest muted green) and the share of
    the window it covers, or (None, 0)."""
    counts = collections.Counter()
    total = 0
    for y in range(0, image.height, STEP * 2):
        row = image.rows[y]
        for x in range(0, image.width, STEP * 2):
            r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            total += 1
            if g > r + 15 and g > b + 15 and g < 170:
                counts[(r, g, b)] += 1
    if not counts:
        return None, 0.0
    colour, _ = counts.most_common(1)[0]
    near = sum(n for c, n in counts.items() if max(abs(c[i] - colour[i]) for i in range(3)) <= 6)
    return colour, near / total


def area_matcher(floor, team):
    """Whether a pixel is the team colour laid over the floor with some
    translucency: the buff area's two looks (idle and buffing) are both such
    blends. The pixel must lie near the floor-to-team line, partway along."""
    d = [team[i] - floor[i] for i in range(3)]
    dd = sum(v * v for v in d)

    def match(r, g, b):
        p = (r - floor[0], g - floor[1], b - floor[2])
        a = (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / dd
        if a < 0.1 or a > 0.85:
            return False
        off = sum((p[i] - a * d[i]) ** 2 for i in range(3))
        return off < 22 * 22

    return match


def find_area(image, team_colour, min_points=120):
    """Centre (x, y) and sample count of the player's buff area, or None."""
    floor, share = floor_colour(image)
    if floor is None or share < 0.1:
        return None
    blob = window_image.largest_blob(window_image.colour_mask(image, area_matcher(floor, team_colour), STEP), STEP)
    if not blob or blob[2] < min_points:
        return None
    return blob


def _bright_green(r, g, b):
    return g > 160 and g > r + 80 and g > b + 60


def find_button(image, min_points=300):
    """Centre (x, y) of the big green button (PLAY, CONTINUE), or None."""
    blob = window_image.largest_blob(window_image.colour_mask(image, _bright_green, STEP), STEP)
    if not blob or blob[2] < min_points:
        return None
    return blob
