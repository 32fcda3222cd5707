#!/usr/bin/env python3
"""Writes the interface's pictures (assets/pictures/*.json): flat shapes of rounded rectangles that a UI image
draws in its rectangle, tinted by its colour. Run it again after changing a shape here."""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "pictures")

INK = [0.12, 0.13, 0.18, 1]
WHITE = [1, 1, 1, 1]
SKIN = [1.0, 0.88, 0.74, 1]


def shape(x, y, w, h, corner, color):
    return {"rect": [round(x, 4), round(y, 4), round(w, 4), round(h, 4)], "corner": corner, "color": color}


def outlined(parts, width, ink=INK):
    """Every part first grown by `width` in ink, then every part in its own colour: one outline round the whole."""
    under = [shape(x - width, y - width, w + 2 * width, h + 2 * width, c, ink) for x, y, w, h, c, _ in parts]
    return under + [shape(x, y, w, h, c, col) for x, y, w, h, c, col in parts]


def gear():
    """A cog: eight teeth round a disc with a hole, white (the button tints it)."""
    parts = []
    for k in range(8):
        a = math.radians(22.5 + 45 * k)
        cx, cy = 0.5 + 0.33 * math.cos(a), 0.5 + 0.33 * math.sin(a)
        parts.append(shape(cx - 0.11, cy - 0.11, 0.22, 0.22, 0.3, WHITE))
    parts.append(shape(0.16, 0.16, 0.68, 0.68, 0.5, WHITE))
    parts.append(shape(0.36, 0.36, 0.28, 0.28, 0.5, [0.2, 0.2, 0.25, 1]))
    return {"shapes": parts}


def hand():
    """A pointing hand, index finger up, outlined so it reads on the sky and on the vehicle alike."""
    parts = [
        (0.36, 0.40, 0.17, 0.56, 0.5, SKIN),   # index finger
        (0.30, 0.08, 0.54, 0.50, 0.3, SKIN),   # palm
        (0.52, 0.44, 0.15, 0.20, 0.5, SKIN),   # middle knuckle
        (0.66, 0.42, 0.15, 0.19, 0.5, SKIN),   # ring knuckle
        (0.14, 0.26, 0.26, 0.15, 0.5, SKIN),   # thumb
        (0.33, 0.00, 0.48, 0.10, 0.2, [0.35, 0.55, 0.95, 1]),  # cuff
    ]
    return {"shapes": outlined(parts, 0.035)}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, picture in (("gear", gear()), ("hand", hand())):
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(picture, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
