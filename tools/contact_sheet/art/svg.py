"""Small SVG writer limited to what nanosvg (SDL2_image) draws: shapes, groups with transforms,
linear/radial gradients in <defs>, plain attributes. No text, use, filters, masks or CSS."""
import math
import os

INK = "#1b1c2e"  # the shared outline colour of the whole art set


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.1f}"
        if s.endswith(".0"):
            s = s[:-2]
        return "0" if s == "-0" else s
    return str(v)


def attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{fmt(v)}"')
    return (" " + " ".join(out)) if out else ""


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0
        self.prefix = ""

    # gradients -------------------------------------------------------------
    def _stops(self, stops):
        out = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else None
            o = f' stop-opacity="{fmt(float(op))}"' if op is not None else ""
            out.append(f'<stop offset="{fmt(float(off))}" stop-color="{col}"{o}/>')
        return "".join(out)

    def _id(self):
        self.n += 1
        return f"g{self.prefix}{self.n}"

    def lin(self, x1, y1, x2, y2, stops, units="userSpaceOnUse"):
        gid = self._id()
        self.defs.append(
            f'<linearGradient id="{gid}" gradientUnits="{units}" x1="{fmt(x1)}" y1="{fmt(y1)}" '
            f'x2="{fmt(x2)}" y2="{fmt(y2)}">{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, cx, cy, r, stops, fx=None, fy=None, units="userSpaceOnUse"):
        gid = self._id()
        f = ""
        if fx is not None:
            f = f' fx="{fmt(fx)}" fy="{fmt(fy)}"'
        self.defs.append(
            f'<radialGradient id="{gid}" gradientUnits="{units}" cx="{fmt(cx)}" cy="{fmt(cy)}" '
            f'r="{fmt(r)}"{f}>{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    def vgrad(self, y1, y2, stops):
        return self.lin(0, y1, 0, y2, stops)

    def hgrad(self, x1, x2, stops):
        return self.lin(x1, 0, x2, 0, stops)

    # shapes ----------------------------------------------------------------
    def raw(self, s):
        self.body.append(s)

    def rect(self, x, y, w, h, rx=None, **kw):
        self.body.append(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"'
                         + (f' rx="{fmt(rx)}"' if rx else "") + attrs(kw) + "/>")

    def circle(self, cx, cy, r, **kw):
        self.body.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"' + attrs(kw) + "/>")

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.body.append(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}"' + attrs(kw) + "/>")

    def line(self, x1, y1, x2, y2, **kw):
        self.body.append(f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}"' + attrs(kw) + "/>")

    def path(self, d, **kw):
        self.body.append(f'<path d="{d}"' + attrs(kw) + "/>")

    def poly(self, pts, **kw):
        p = " ".join(f"{fmt(float(x))},{fmt(float(y))}" for x, y in pts)
        self.body.append(f'<polygon points="{p}"' + attrs(kw) + "/>")

    def polyline(self, pts, **kw):
        p = " ".join(f"{fmt(float(x))},{fmt(float(y))}" for x, y in pts)
        self.body.append(f'<polyline points="{p}"' + attrs(kw) + "/>")

    def g(self, transform=None, **kw):
        if transform:
            kw["transform"] = transform
        self.body.append("<g" + attrs(kw) + ">")

    def end(self):
        self.body.append("</g>")

    def text(self):
        d = "<defs>" + "".join(self.defs) + "</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">' + d + "\n" + "\n".join(self.body) + "\n</svg>\n")

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(self.text())


# path helpers ---------------------------------------------------------------
def P(v):
    return fmt(float(v))


def rounded_poly(pts, r):
    """Closed path through pts with each corner rounded by a quadratic curve of radius r
    (r may be a list, one per corner)."""
    n = len(pts)
    rs = r if isinstance(r, (list, tuple)) else [r] * n
    d = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        rr = rs[i]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*v1) or 1
        l2 = math.hypot(*v2) or 1
        k1 = min(rr, l1 / 2) / l1
        k2 = min(rr, l2 / 2) / l2
        a = (p1[0] + v1[0] * k1, p1[1] + v1[1] * k1)
        b = (p1[0] + v2[0] * k2, p1[1] + v2[1] * k2)
        d.append(("M" if i == 0 else "L") + f"{P(a[0])} {P(a[1])} Q{P(p1[0])} {P(p1[1])} {P(b[0])} {P(b[1])}")
    return " ".join(d) + " Z"


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def circle_path(cx, cy, r):
    return (f"M{P(cx - r)} {P(cy)} a{P(r)} {P(r)} 0 1 0 {P(2 * r)} 0 "
            f"a{P(r)} {P(r)} 0 1 0 {P(-2 * r)} 0 Z")


def arc_pt(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def ring_path(cx, cy, r_out, r_in):
    """Annulus; draw with fill-rule evenodd."""
    return circle_path(cx, cy, r_out) + " " + circle_path(cx, cy, r_in)


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(a[i] + (b[i] - a[i]) * t):02x}" for i in range(3))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)
