"""Pictures of the fight's feedback: the white silhouettes a struck car flashes with, the explosion's
shock ring, the wreck's scorch mark, the tintable puff of dust, smoke and snow, the tyre mark, the
player's marker ring and the HUD's power-up timer."""
import math

import cars
from svg import Svg, INK, fmt, ring_path, arc_pt

OUT = "assets/sprites"
WHITE = "#ffffff"


class WhiteSvg(Svg):
    """Draws whatever a car's drawing function draws as one solid white shape: every fill and stroke
    white, gradients and opacities dropped. Over the car it reads as the car flashing."""

    @staticmethod
    def _white(kw):
        out = dict(kw)
        for key in ("fill", "stroke"):
            if out.get(key) not in (None, "none"):
                out[key] = WHITE
        for key in ("fill_opacity", "stroke_opacity", "opacity"):
            out.pop(key, None)
        return out

    def lin(self, *a, **kw):
        return WHITE

    def rad(self, *a, **kw):
        return WHITE

    def rect(self, x, y, w, h, rx=None, **kw):
        super().rect(x, y, w, h, rx, **self._white(kw))

    def circle(self, cx, cy, r, **kw):
        super().circle(cx, cy, r, **self._white(kw))

    def ellipse(self, cx, cy, rx, ry, **kw):
        super().ellipse(cx, cy, rx, ry, **self._white(kw))

    def line(self, x1, y1, x2, y2, **kw):
        super().line(x1, y1, x2, y2, **self._white(kw))

    def path(self, d, **kw):
        super().path(d, **self._white(kw))

    def poly(self, pts, **kw):
        super().poly(pts, **self._white(kw))

    def polyline(self, pts, **kw):
        super().polyline(pts, **self._white(kw))


def shock_ring(s):
    """A bright ring with soft edges, drawn white so the explosion tints it."""
    c = 100
    s.circle(c, c, 96, fill=s.rad(c, c, 96, [(0, WHITE, 0), (0.62, WHITE, 0), (0.8, WHITE, 0.9),
                                             (0.9, WHITE, 0.55), (1, WHITE, 0)]))
    s.circle(c, c, 78, fill="none", stroke=WHITE, stroke_width=5, stroke_opacity=0.85)


def scorch(s):
    """The burnt patch a wreck lies on: a soft dark blotch, spokes of soot, a few ash flecks."""
    c = 100
    s.circle(c, c, 98, fill=s.rad(c, c, 98, [(0, "#0b0a0c", 0.82), (0.45, "#1a1410", 0.62),
                                             (0.8, "#2a2018", 0.25), (1, "#2a2018", 0)]))
    for i in range(14):
        a = i * 360 / 14 + (9 if i % 2 else 0)
        r1, r2 = 40, 88 if i % 2 == 0 else 72
        w = 7 if i % 2 == 0 else 5
        p0 = arc_pt(c, c, r1, a - w)
        p1 = arc_pt(c, c, r2, a)
        p2 = arc_pt(c, c, r1, a + w)
        s.poly([p0, p1, p2], fill="#0e0c0c", fill_opacity=0.45)
    for i in range(9):
        x, y = arc_pt(c, c, 30 + (i * 37) % 48, i * 83)
        s.circle(x, y, 2.5 + (i % 3), fill="#7a7470", fill_opacity=0.55)


def soft_puff(s):
    """A round cloud in light greys: tinted tan it is dust, dark it is smoke, white it is snow."""
    puffs = [(40, 44, 24), (28, 36, 16), (54, 34, 17), (46, 54, 15), (26, 52, 12)]
    for x, y, r in puffs:
        s.circle(x, y, r, fill=s.rad(x - r * 0.3, y - r * 0.35, r * 1.25,
                                     [(0, WHITE, 0.95), (0.6, "#e4e4e4", 0.85), (1, "#c8c8c8", 0)]))


def skid_mark(s):
    """One stamp of a tyre's mark: a dark tread with soft ends (stamped along the car's path)."""
    s.rect(1, 1, 22, 10, rx=4, fill="#101012", fill_opacity=0.55)
    for x in (6, 11, 16):
        s.rect(x, 2, 2.5, 8, rx=1, fill="#000000", fill_opacity=0.35)


def you_ring(s):
    """The player's marker under the car: a ring with four chevrons pointing in, drawn white."""
    c = 80
    s.path(ring_path(c, c, 74, 64), fill=INK, fill_rule="evenodd", fill_opacity=0.55)
    s.path(ring_path(c, c, 72, 66), fill=WHITE, fill_rule="evenodd")
    s.circle(c, c, 64, fill=WHITE, fill_opacity=0.1)
    for a in (45, 135, 225, 315):
        tip = arc_pt(c, c, 58, a)
        l = arc_pt(c, c, 76, a - 8)
        r = arc_pt(c, c, 76, a + 8)
        s.poly([tip, l, r], fill=WHITE, stroke=INK, stroke_width=2, stroke_linejoin="round")


def timer_ring(s):
    """The HUD timer's ring, drawn white: filled radially it shrinks as the power runs out."""
    s.path(ring_path(50, 50, 48, 38), fill=WHITE, fill_rule="evenodd")


def timer_disc(s):
    """The dark disc behind the timer's icon, with the ring's empty track."""
    s.circle(50, 50, 49, fill="#0d1020", fill_opacity=0.72)
    s.path(ring_path(50, 50, 48, 38), fill="#ffffff", fill_rule="evenodd", fill_opacity=0.16)
    s.circle(50, 50, 49, fill="none", stroke=INK, stroke_width=2)


def main():
    for n, fn in enumerate(cars.BODIES):
        s = WhiteSvg(140, 100)
        fn(s)
        s.save(f"{OUT}/cars/car{n}_flash.svg")
    for n, fn in enumerate(cars.AIS):
        s = WhiteSvg(140, 100)
        fn(s)
        s.save(f"{OUT}/ai/ai{n}_flash.svg")
    for name, fn, w, h in (("shock_ring", shock_ring, 200, 200), ("scorch", scorch, 200, 200),
                           ("soft_puff", soft_puff, 80, 80), ("skid_mark", skid_mark, 24, 12),
                           ("you_ring", you_ring, 160, 160)):
        s = Svg(w, h)
        fn(s)
        s.save(f"{OUT}/effects/{name}.svg")
    for name, fn in (("timer_ring", timer_ring), ("timer_disc", timer_disc)):
        s = Svg(100, 100)
        fn(s)
        s.save(f"{OUT}/ui/{name}.svg")


if __name__ == "__main__":
    main()
