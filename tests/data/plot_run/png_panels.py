"""Width, height and number of panels of PNG files drawn by
examples/plot_run.py: one line "NAME WIDTH HEIGHT PANELS" per file.

A panel is counted by its frame: the top and the bottom edge of every panel
are straight runs of dark grey pixels, at least 150 pixels long, that no
curve (all drawn in colour) and no text makes.
"""
import os
import sys

import matplotlib.image
import numpy


def panels(path, least=150):
    rgb = matplotlib.image.imread(path)[:, :, :3]
    top, bottom = rgb.max(axis=2), rgb.min(axis=2)
    dark = (top < 0.5) & (top - bottom < 0.1)
    edges = []  # [last row, first column, end column] of each horizontal edge
    for y in range(dark.shape[0]):
        change = numpy.flatnonzero(numpy.diff(numpy.concatenate(([0], dark[y].astype(int), [0]))))
        for a, b in zip(change[::2], change[1::2]):
            if b - a < least:
                continue
            for e in edges:  # an edge of more than one pixel row
                if y - e[0] <= 2 and abs(a - e[1]) <= 3 and abs(b - e[2]) <= 3:
                    e[0] = y
                    break
            else:
                edges.append([y, a, b])
    return rgb.shape[1], rgb.shape[0], len(edges) / 2


for path in sys.argv[1:]:
    width, height, n = panels(path)
    print(os.path.basename(path), width, height, n)
