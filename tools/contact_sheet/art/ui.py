"""User interface art: panels, buttons, white icons, backgrounds, logo and small widgets."""
import math
import random
from svg import Svg, INK, rounded_poly, star_pts, circle_path, ring_path, lighten, darken, mix, fmt, P, arc_pt

OUT = "assets/sprites/ui"
GOLD = [(0, "#fff6b8"), (0.4, "#ffd23f"), (0.8, "#e09a00"), (1, "#a86d00")]
STEEL = [(0, "#f2f4f8"), (0.35, "#c3c9d3"), (0.7, "#8a93a1"), (1, "#5b6370")]

# ---------------------------------------------------------------------------------------------
# panels and buttons


def panel(s, w, h, header):
    r = 34
    s.rect(8, 14, w - 16, h - 18, rx=r, fill="#000000", fill_opacity=0.35)
    s.rect(4, 4, w - 8, h - 14, rx=r, fill=s.vgrad(4, h, [(0, "#4f7dff"), (1, "#2446b8")]), stroke=INK, stroke_width=6)
    s.rect(14, 14, w - 28, h - 34, rx=r - 8, fill=s.vgrad(14, h - 20, [(0, "#2f56d8"), (1, "#1b2f86")]))
    # content well
    s.rect(30, header + 12, w - 60, h - header - 60, rx=20, fill="#0e1a4f", fill_opacity=0.55, stroke="#7fa4ff",
           stroke_width=2, stroke_opacity=0.5)
    # header band
    s.rect(14, 14, w - 28, header - 10, rx=r - 8, fill=s.vgrad(14, header + 4, [(0, "#ffd54a"), (0.5, "#ffb21a"),
                                                                                (0.51, "#ff9a00"), (1, "#f07800")]),
           stroke=INK, stroke_width=4)
    s.rect(30, 22, w - 60, (header - 10) * 0.32, rx=12, fill="#ffffff", fill_opacity=0.3)
    # rivets
    for x, y in ((30, h - 36), (w - 30, h - 36)):
        s.circle(x, y, 6, fill=s.rad(x - 2, y - 2, 7, STEEL), stroke=INK, stroke_width=2)
    s.rect(4, 4, w - 8, h - 14, rx=r, fill="none", stroke="#ffffff", stroke_width=2, stroke_opacity=0.2)


BUTTONS = {
    "green": ("#6fe35a", "#2faa2e", "#1b7020"),
    "blue": ("#62b0ff", "#2f74e8", "#17439a"),
    "red": ("#ff7a62", "#e8322b", "#961717"),
    "yellow": ("#ffd54a", "#f5a000", "#a86000"),
    "grey": ("#b9c0cb", "#7b8492", "#4a515d"),
}


def button(s, w, h, cols, rx=None):
    top, mid, dark = cols
    rx = rx if rx is not None else h / 2 - 4
    s.rect(4, 10, w - 8, h - 12, rx=rx, fill="#000000", fill_opacity=0.3)
    s.rect(3, 3, w - 6, h - 9, rx=rx, fill=dark, stroke=INK, stroke_width=4)
    s.rect(3, 3, w - 6, h - 17, rx=rx, fill=s.vgrad(3, h - 14, [(0, top), (1, mid)]), stroke=INK, stroke_width=4)
    s.rect(16, 9, w - 32, (h - 17) * 0.36, rx=(h - 17) * 0.18, fill="#ffffff", fill_opacity=0.35)


def round_button(s):
    c = 50
    s.circle(c, c + 4, 46, fill="#000000", fill_opacity=0.3)
    s.circle(c, c + 2, 45, fill="#17439a", stroke=INK, stroke_width=4)
    s.circle(c, c - 2, 43, fill=s.vgrad(6, 90, [(0, "#62b0ff"), (1, "#2f74e8")]), stroke=INK, stroke_width=4)
    s.ellipse(c, c - 24, 26, 12, fill="#ffffff", fill_opacity=0.35)


# ---------------------------------------------------------------------------------------------
# icons: white glyphs on 64x64 with a faint shadow for legibility

WHITE = "#ffffff"


class Icon:
    def __init__(self, s):
        self.s = s
        self.items = []

    def add(self, kind, *a, **kw):
        self.items.append((kind, a, kw))

    def flush(self):
        s = self.s
        for dy, col, op in ((2.5, "#000000", 0.22), (0, None, None)):
            s.g(f"translate(0 {dy})" if dy else None)
            for kind, a, kw in self.items:
                kw = dict(kw)
                for key in ("fill", "stroke"):
                    if key in kw and kw[key] not in ("none",) and col is not None:
                        kw[key] = col
                if col is not None:
                    kw["opacity"] = op
                getattr(s, kind)(*a, **kw)
            s.end()


def icon_glyph(name, ic):
    W_ = dict(fill=WHITE)
    S_ = lambda w: dict(fill="none", stroke=WHITE, stroke_width=w, stroke_linecap="round", stroke_linejoin="round")
    if name == "pause":
        ic.add("rect", 16, 12, 12, 40, rx=4, **W_)
        ic.add("rect", 36, 12, 12, 40, rx=4, **W_)
    elif name == "play":
        ic.add("path", rounded_poly([(18, 10), (52, 32), (18, 54)], 6), **W_)
    elif name == "next":
        ic.add("path", rounded_poly([(12, 12), (42, 32), (12, 52)], 5), **W_)
        ic.add("rect", 42, 12, 10, 40, rx=3, **W_)
    elif name == "home":
        ic.add("path", rounded_poly([(32, 7), (58, 30), (52, 30), (52, 56), (12, 56), (12, 30), (6, 30)], 3) +
               " M27 56 V40 H37 V56 Z", fill_rule="evenodd", **W_)
    elif name == "restart":
        p1 = arc_pt(32, 34, 18, -60)
        p2 = arc_pt(32, 34, 18, 230)
        ic.add("path", f"M{P(p1[0])} {P(p1[1])} A18 18 0 1 1 {P(p2[0])} {P(p2[1])}", **S_(8))
        ic.add("path", rounded_poly([(36, 4), (52, 14), (38, 24)], 2), **W_)
    elif name == "back":
        ic.add("path", "M20 24 H40 Q54 24 54 38 Q54 52 40 52 H26", **S_(8))
        ic.add("path", rounded_poly([(6, 24), (24, 10), (24, 38)], 3), **W_)
    elif name in ("arrow_left", "arrow_right"):
        pts = [(6, 32), (30, 8), (30, 22), (56, 22), (56, 42), (30, 42), (30, 56)]
        if name == "arrow_right":
            pts = [(64 - x, y) for x, y in pts]
        ic.add("path", rounded_poly(pts, 3), **W_)
    elif name == "garage":
        # wrench: open jaw head and a handle
        cx, cy, r = 20, 20, 14
        pts = []
        for k in range(0, 41):
            a = math.radians(-135 + 32 + (360 - 64) * k / 40)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        a1, a2 = math.radians(-135 - 32), math.radians(-135 + 32)
        pts.append((cx + 5 * math.cos(a1) - 2, cy + 5 * math.sin(a1) + 3))
        pts.append((cx + 3, cy + 3))
        pts.append((cx + 5 * math.cos(a2) + 3, cy + 5 * math.sin(a2) - 2))
        d = "M" + " L".join(f"{P(x)} {P(y)}" for x, y in reversed(pts)) + " Z"
        ic.add("path", d, **W_)
        ic.add("path", "M24 30 L30 24 L56 50 Q58 56 52 57 Q48 58 46 54 Z", stroke=WHITE, stroke_width=2,
               stroke_linejoin="round", fill=WHITE)
    elif name == "settings":
        pts = []
        for i in range(8):
            for k, (ang, rr) in enumerate(((-13, 20), (-8, 27), (8, 27), (13, 20))):
                a = math.radians(i * 45 + ang)
                pts.append((32 + rr * math.cos(a), 32 + rr * math.sin(a)))
        ic.add("path", rounded_poly(pts, 2) + " " + circle_path(32, 32, 8), fill_rule="evenodd", **W_)
    elif name in ("music_on", "music_off"):
        ic.add("path", "M22 14 L52 8 L52 44", **S_(6))
        ic.add("line", 22, 14, 22, 50, **S_(6))
        ic.add("ellipse", 16, 50, 9, 7, **W_)
        ic.add("ellipse", 46, 44, 9, 7, **W_)
        ic.add("path", "M22 22 L52 16", **S_(6))
        if name == "music_off":
            ic.add("line", 8, 8, 56, 56, **S_(6))
    elif name in ("sound_on", "sound_off"):
        ic.add("path", rounded_poly([(8, 24), (20, 24), (34, 10), (34, 54), (20, 40), (8, 40)], 3), **W_)
        if name == "sound_on":
            ic.add("path", "M42 24 Q47 32 42 40", **S_(5))
            ic.add("path", "M48 16 Q58 32 48 48", **S_(5))
        else:
            ic.add("line", 42, 24, 56, 40, **S_(6))
            ic.add("line", 56, 24, 42, 40, **S_(6))
    elif name == "share":
        ic.add("line", 18, 32, 46, 16, **S_(5))
        ic.add("line", 18, 32, 46, 48, **S_(5))
        for x, y in ((18, 32), (46, 15), (46, 49)):
            ic.add("circle", x, y, 9, **W_)
    elif name == "star":
        ic.add("path", rounded_poly(star_pts(32, 34, 28, 12), 2.5), **W_)
    elif name == "privacy":
        d = "M32 6 L54 14 Q54 44 32 58 Q10 44 10 14 Z"
        ic.add("path", d + " " + circle_path(32, 27, 6) + " M29 30 H35 L37 44 H27 Z", fill_rule="evenodd", **W_)
    elif name == "more_games":
        for x in (10, 35):
            for y in (10, 35):
                ic.add("rect", x, y, 19, 19, rx=5, **W_)
    elif name == "exit":
        ic.add("path", "M28 10 H14 Q10 10 10 14 V50 Q10 54 14 54 H28", **S_(6))
        ic.add("line", 24, 32, 46, 32, **S_(7))
        ic.add("path", rounded_poly([(42, 18), (58, 32), (42, 46)], 3), **W_)
    elif name == "video":
        ic.add("rect", 6, 16, 36, 32, rx=7, **W_)
        ic.add("path", rounded_poly([(44, 28), (58, 18), (58, 46), (44, 36)], 3), **W_)
    elif name == "coin":
        ic.add("path", circle_path(32, 32, 26) + " " + circle_path(32, 32, 19), fill_rule="evenodd", **W_)
        ic.add("path", rounded_poly(star_pts(32, 33, 13, 5.5), 1), **W_)
    elif name == "gem":
        ic.add("path", rounded_poly([(18, 10), (46, 10), (58, 24), (32, 56), (6, 24)], 3), **W_)
        ic.add("polyline", [(6, 24), (58, 24)], fill="none", stroke="#c9d3e0", stroke_width=2.5)
        ic.add("polyline", [(18, 10), (24, 24), (32, 56), (40, 24), (46, 10)], fill="none", stroke="#c9d3e0",
               stroke_width=2.5, stroke_linejoin="round")
    elif name == "gold":
        for x, y in ((6, 38), (34, 38), (20, 18)):
            ic.add("path", rounded_poly([(x + 5, y), (x + 19, y), (x + 24, y + 16), (x, y + 16)], 2), **W_)
    elif name == "lock":
        ic.add("path", "M20 28 V20 Q20 8 32 8 Q44 8 44 20 V28", **S_(7))
        ic.add("path", rounded_poly([(10, 26), (54, 26), (54, 58), (10, 58)], 7) + " " + circle_path(32, 38, 5) +
               " M30 40 H34 L35 50 H29 Z", fill_rule="evenodd", **W_)
    elif name == "profile":
        ic.add("circle", 32, 20, 13, **W_)
        ic.add("path", "M8 58 Q8 36 32 36 Q56 36 56 58 Z", **W_)
    elif name == "trophy":
        ic.add("path", "M16 8 H48 V22 Q48 40 32 42 Q16 40 16 22 Z", **W_)
        ic.add("path", "M16 14 H8 Q8 30 20 32 M48 14 H56 Q56 30 44 32", **S_(4.5))
        ic.add("rect", 28, 40, 8, 10, **W_)
        ic.add("rect", 18, 48, 28, 9, rx=3, **W_)
    elif name == "check":
        ic.add("polyline", [(10, 34), (26, 50), (54, 16)], **S_(10))
    elif name == "close":
        ic.add("line", 14, 14, 50, 50, **S_(10))
        ic.add("line", 50, 14, 14, 50, **S_(10))
    elif name == "swords":
        # two blades crossing at the middle, guards and grips at the bottom corners
        for sgn in (1, -1):
            m = (lambda x: x) if sgn > 0 else (lambda x: 64 - x)
            ic.add("path", f"M{m(4)} 4 L{m(14)} 8.5 L{m(43)} 37.5 L{m(37.5)} 43 L{m(8.5)} 14 Z", **W_)
            ic.add("line", m(34), 52, m(52), 34, **S_(6.5))
            ic.add("line", m(46), 46, m(54), 54, **S_(7))
            ic.add("circle", m(57), 57, 4.5, **W_)
    elif name == "speed":
        p1, p2 = arc_pt(32, 40, 24, 180), arc_pt(32, 40, 24, 0)
        ic.add("path", f"M{P(p1[0])} {P(p1[1])} A24 24 0 0 1 {P(p2[0])} {P(p2[1])}", **S_(7))
        for a in (200, 240, 300, 340):
            q1, q2 = arc_pt(32, 40, 14, a), arc_pt(32, 40, 18, a)
            ic.add("line", q1[0], q1[1], q2[0], q2[1], **S_(3))
        ic.add("line", 32, 40, 46, 22, **S_(6))
        ic.add("circle", 32, 40, 6, **W_)
    elif name == "damage":
        ic.add("path", rounded_poly(star_pts(32, 32, 28, 13, 9, -90), 1.5) + " " +
               rounded_poly(star_pts(32, 32, 13, 6, 9, -70), 1), fill_rule="evenodd", **W_)
    elif name == "health":
        ic.add("path", "M32 56 Q8 40 8 22 Q8 10 20 10 Q28 10 32 18 Q36 10 44 10 Q56 10 56 22 Q56 40 32 56 Z", **W_)


ICONS = ["pause", "play", "home", "restart", "next", "garage", "settings", "music_on", "music_off", "sound_on",
         "sound_off", "share", "star", "privacy", "more_games", "exit", "video", "coin", "gem", "gold", "lock",
         "back", "arrow_left", "arrow_right", "profile", "trophy", "check", "close", "swords", "speed", "damage",
         "health"]


# ---------------------------------------------------------------------------------------------
# coloured small widgets

def coin(s, cx, cy, r, sw=2.5):
    s.circle(cx, cy + r * 0.08, r, fill="#a86d00", stroke=INK, stroke_width=sw)
    s.circle(cx, cy, r * 0.98, fill=s.rad(cx - r * 0.3, cy - r * 0.35, r * 1.3, GOLD), stroke=INK, stroke_width=sw)
    s.circle(cx, cy, r * 0.7, fill="none", stroke="#b87a00", stroke_width=r * 0.1)
    s.poly(star_pts(cx, cy, r * 0.44, r * 0.19), fill="#fff3b0", stroke="#b87a00", stroke_width=r * 0.05)
    s.path(f"M{P(cx - r * 0.6)} {P(cy - r * 0.2)} Q{P(cx - r * 0.5)} {P(cy - r * 0.6)} {P(cx - r * 0.1)} {P(cy - r * 0.7)}",
           fill="none", stroke="#ffffff", stroke_width=r * 0.12, stroke_linecap="round", stroke_opacity=0.8)


def lock_coloured(s):
    s.path("M20 30 V21 Q20 7 32 7 Q44 7 44 21 V30", fill="none", stroke=INK, stroke_width=11, stroke_linecap="round")
    s.path("M20 30 V21 Q20 7 32 7 Q44 7 44 21 V30", fill="none", stroke=s.hgrad(16, 48, STEEL), stroke_width=6,
           stroke_linecap="round")
    s.rect(8, 27, 48, 33, rx=8, fill=s.vgrad(27, 60, GOLD), stroke=INK, stroke_width=3)
    s.rect(12, 30, 40, 8, rx=4, fill="#ffffff", fill_opacity=0.35)
    s.circle(32, 41, 5, fill=INK)
    s.path("M30 42 H34 L35.5 52 H28.5 Z", fill=INK)


def stick_base(s):
    c = 120
    s.circle(c, c, 116, fill=s.rad(c, c, 116, [(0, "#0e1a4f", 0.25), (0.8, "#0e1a4f", 0.45), (1, "#0e1a4f", 0.6)]),
             stroke="#ffffff", stroke_width=5, stroke_opacity=0.55)
    s.circle(c, c, 96, fill="none", stroke="#ffffff", stroke_width=2, stroke_opacity=0.3)
    for a in (0, 90, 180, 270):
        s.g(f"rotate({a} {c} {c})")
        s.poly([(c + 88, c), (c + 72, c - 14), (c + 72, c + 14)], fill="#ffffff", fill_opacity=0.7)
        s.end()


def stick_knob(s):
    c = 55
    s.circle(c, c + 4, 50, fill="#000000", fill_opacity=0.3)
    s.circle(c, c, 50, fill=s.rad(c - 14, c - 16, 62, [(0, "#ffffff"), (0.3, "#dde4ee"), (1, "#8a93a1")]), stroke=INK,
             stroke_width=4)
    s.circle(c, c, 34, fill=s.rad(c + 8, c + 10, 40, [(0, "#f2f4f8"), (1, "#b9c0cb")]), stroke="#8a93a1",
             stroke_width=2)
    for k in range(-1, 2):
        s.line(c - 14, c + k * 9, c + 14, c + k * 9, stroke="#8a93a1", stroke_width=3, stroke_linecap="round")
    s.ellipse(c - 14, c - 26, 14, 7, fill="#ffffff", fill_opacity=0.7)


def highlight_frame(s):
    s.rect(4, 4, 212, 212, rx=40, fill="none", stroke="#ffe14a", stroke_width=8, stroke_opacity=0.35)
    s.rect(10, 10, 200, 200, rx=34, fill="none", stroke="#ffd21a", stroke_width=8)
    s.rect(10, 10, 200, 200, rx=34, fill="none", stroke="#fff6b0", stroke_width=3)
    s.rect(17, 17, 186, 186, rx=28, fill="none", stroke="#ffb000", stroke_width=3, stroke_opacity=0.6)
    for x, y in ((10, 110), (210, 110), (110, 10), (110, 210)):
        s.poly(star_pts(x, y, 12, 4, 4, -90), fill="#ffffff")


def level_button(s):
    s.rect(6, 14, 188, 182, rx=30, fill="#000000", fill_opacity=0.3)
    s.rect(4, 4, 192, 186, rx=30, fill="#17439a", stroke=INK, stroke_width=5)
    s.rect(4, 4, 192, 174, rx=30, fill=s.vgrad(4, 178, [(0, "#62b0ff"), (1, "#2f74e8")]), stroke=INK, stroke_width=5)
    s.rect(18, 16, 164, 150, rx=22, fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.35)
    s.rect(24, 14, 152, 48, rx=22, fill="#ffffff", fill_opacity=0.25)


def toast(s):
    s.rect(4, 10, 592, 68, rx=34, fill="#000000", fill_opacity=0.3)
    s.rect(3, 3, 594, 70, rx=35, fill=s.vgrad(3, 73, [(0, "#2c3566"), (1, "#161b3a")]), fill_opacity=0.94, stroke="#ffd21a",
           stroke_width=4)
    s.rect(24, 9, 552, 18, rx=9, fill="#ffffff", fill_opacity=0.12)


def fader(s):
    s.rect(0, 0, 16, 16, fill="#000000")


# ---------------------------------------------------------------------------------------------
# logo

LETTERS = {
    "R": (100, [(0, 0), (70, 0), (100, 22), (100, 58), (84, 72), (102, 140), (62, 140), (48, 84), (36, 84), (36, 140), (0, 140)],
          [[(32, 20), (62, 20), (70, 28), (70, 52), (62, 60), (32, 60)]]),
    "A": (104, [(28, 0), (76, 0), (104, 140), (66, 140), (61, 114), (43, 114), (38, 140), (0, 140)],
          [[(39, 98), (65, 98), (52, 30)]]),
    "M": (120, [(0, 0), (40, 0), (60, 46), (80, 0), (120, 0), (120, 140), (84, 140), (84, 72), (68, 106), (52, 106), (36, 72), (36, 140), (0, 140)], []),
    "B": (100, [(0, 0), (72, 0), (98, 18), (98, 52), (86, 66), (100, 82), (100, 120), (78, 140), (0, 140)],
          [[(32, 19), (62, 19), (68, 25), (68, 50), (62, 56), (32, 56)],
           [(32, 78), (64, 78), (71, 85), (71, 114), (64, 121), (32, 121)]]),
    "S": (100, [(16, 0), (96, 0), (96, 30), (40, 30), (40, 50), (84, 50), (100, 66), (100, 124), (84, 140), (0, 140),
                (0, 110), (60, 110), (60, 84), (16, 84), (0, 68), (0, 16)], []),
    "H": (100, [(0, 0), (36, 0), (36, 52), (64, 52), (64, 0), (100, 0), (100, 140), (64, 140), (64, 86), (36, 86), (36, 140), (0, 140)], []),
}


def word_path(word, x0, y0, scale, gap=10):
    d = []
    x = x0
    for ch in word:
        w, outer, holes = LETTERS[ch]
        tr = lambda pts: [(x + px * scale, y0 + py * scale) for px, py in pts]
        d.append(rounded_poly(tr(outer), 6 * scale))
        for hl in holes:
            d.append(rounded_poly(tr(hl), 4 * scale))
        x += (w + gap) * scale
    return " ".join(d), x


def logo(s, w=900, h=260):
    cx, cy = w / 2, h / 2
    # impact burst behind the word
    s.path(rounded_poly(star_pts(cx + 60, cy, 150, 90, 14, -90), 4), fill=s.rad(cx + 60, cy, 150, [(0, "#fff3a0"), (1, "#ff9a1a")]),
           stroke=INK, stroke_width=5)
    s.path(rounded_poly(star_pts(cx + 60, cy, 110, 70, 14, -77), 4), fill="#ffffff", fill_opacity=0.35)
    # speed streaks from the left
    for y, l in ((92, 150), (128, 190), (164, 130)):
        s.rect(16, y, l, 12, rx=6, fill="#ffffff", stroke=INK, stroke_width=3)
    scale = 0.98
    total = sum(LETTERS[c][0] + 10 for c in "RAMBASH") * scale - 10 * scale
    x0 = (w - total) / 2 + 10
    y0 = (h - 140 * scale) / 2 - 6
    s.g("skewX(-8) translate(18 0)")
    d_ram, xe = word_path("RAM", x0, y0, scale)
    d_bash, _ = word_path("BASH", xe, y0, scale)
    for d in (d_ram, d_bash):
        s.path(d, fill=INK, stroke=INK, stroke_width=20, stroke_linejoin="round", fill_rule="evenodd",
               transform="translate(0 10)")
        s.path(d, fill=INK, stroke=INK, stroke_width=12, stroke_linejoin="round", fill_rule="evenodd")
    s.path(d_ram, fill="#b81c10", fill_rule="evenodd", transform="translate(0 8)")
    s.path(d_bash, fill="#0f3a9a", fill_rule="evenodd", transform="translate(0 8)")
    y1, y2 = y0, y0 + 140 * scale
    s.path(d_ram, fill=s.vgrad(y1, y2, [(0, "#fff6c0"), (0.38, "#ffd83a"), (0.39, "#ffbf1a"), (1, "#ff6a00")]),
           fill_rule="evenodd")
    s.path(d_bash, fill=s.vgrad(y1, y2, [(0, "#ffffff"), (0.38, "#dff1ff"), (0.39, "#9fd4ff"), (1, "#3a8cff")]),
           fill_rule="evenodd")
    s.end()
    # sparks at the impact point
    for x, y, r in ((cx + 230, 40, 16), (cx + 280, 222, 12), (cx - 40, 30, 10)):
        s.path(rounded_poly(star_pts(x, y, r, r * 0.35, 4, -90), 1), fill="#ffffff", stroke=INK, stroke_width=2.5)


# ---------------------------------------------------------------------------------------------
# full-screen backgrounds (1920x1080)

BW, BH = 1920, 1080


def sunburst(s, cx, cy, n, r, col, op):
    d = []
    for i in range(n):
        a1 = 2 * math.pi * i / n
        a2 = a1 + math.pi / n
        d.append(f"M{P(cx)} {P(cy)} L{P(cx + r * math.cos(a1))} {P(cy + r * math.sin(a1))} "
                 f"L{P(cx + r * math.cos(a2))} {P(cy + r * math.sin(a2))} Z")
    s.path(" ".join(d), fill=col, fill_opacity=op)


def confetti(s, n, seed, box=(0, 0, BW, BH)):
    rnd = random.Random(seed)
    cols = ["#ffd23f", "#ff4a3a", "#3a8cff", "#5ad15a", "#ffffff", "#ff7ad9"]
    for c in cols:
        d = []
        for _ in range(n // len(cols)):
            x, y = rnd.uniform(box[0], box[2]), rnd.uniform(box[1], box[3])
            a = rnd.uniform(0, math.pi)
            l, w = rnd.uniform(10, 22), rnd.uniform(5, 9)
            dx, dy = math.cos(a) * l, math.sin(a) * l
            px, py = -math.sin(a) * w, math.cos(a) * w
            d.append(f"M{P(x)} {P(y)} l{P(dx)} {P(dy)} l{P(px)} {P(py)} l{P(-dx)} {P(-dy)} Z")
        s.path(" ".join(d), fill=c, fill_opacity=0.85)


def vignette(s, op=0.6):
    s.rect(0, 0, BW, BH, fill=s.rad(BW / 2, BH / 2, 1150, [(0, "#000000", 0), (0.6, "#000000", 0), (1, "#000000", op)]))


def splash_bg(s):
    s.rect(0, 0, BW, BH, fill=s.rad(BW / 2, BH * 0.45, 1200, [(0, "#4a7dff"), (0.5, "#1f3a9e"), (1, "#0c1440")]))
    sunburst(s, BW / 2, BH * 0.45, 28, 1500, "#ffffff", 0.07)
    s.circle(BW / 2, BH * 0.45, 420, fill=s.rad(BW / 2, BH * 0.45, 420, [(0, "#ffe98a", 0.55), (1, "#ffe98a", 0)]))
    confetti(s, 120, 3)
    # checkered strip at the bottom
    d = []
    for i in range(0, BW, 40):
        for j in range(2):
            if (i // 40 + j) % 2 == 0:
                d.append(f"M{i} {BH - 80 + j * 40} h40 v40 h-40 Z")
    s.rect(0, BH - 80, BW, 80, fill="#ffffff")
    s.path(" ".join(d), fill="#16171d")
    s.rect(0, BH - 86, BW, 8, fill="#ffd21a")
    vignette(s, 0.5)


def menu_bg(s, seed=9):
    # a top-down stadium floor under floodlights
    s.rect(0, 0, BW, BH, fill=s.vgrad(0, BH, [(0, "#2a3a78"), (1, "#131a3c")]))
    sunburst(s, BW / 2, BH * 0.55, 36, 1600, "#7fa4ff", 0.06)
    # arena floor band
    s.rect(-20, 330, BW + 40, 560, rx=0, fill=s.vgrad(330, 890, [(0, "#454956"), (1, "#30333c")]), stroke=INK,
           stroke_width=6)
    hz = []
    for x in range(-40, BW + 40, 48):
        hz.append(f"M{x} 342 l24 -24 h24 l-24 24 Z M{x} 902 l24 -24 h24 l-24 24 Z")
    s.rect(-20, 318, BW + 40, 24, fill="#ffc21a", stroke=INK, stroke_width=4)
    s.rect(-20, 878, BW + 40, 24, fill="#ffc21a", stroke=INK, stroke_width=4)
    s.path(" ".join(hz), fill="#1b1c22")
    s.circle(BW / 2, 610, 190, fill="none", stroke="#e9ebef", stroke_width=10, stroke_opacity=0.5)
    s.line(BW / 2, 342, BW / 2, 878, stroke="#e9ebef", stroke_width=10, stroke_opacity=0.5)
    rnd = random.Random(seed)
    for _ in range(8):
        x, y = rnd.uniform(100, BW - 300), rnd.uniform(420, 800)
        a = rnd.uniform(0, math.pi * 2)
        l = rnd.uniform(200, 400)
        c = rnd.uniform(-120, 120)
        ex, ey = x + math.cos(a) * l, y + math.sin(a) * l
        for off in (-18, 18):
            ox, oy = -math.sin(a) * off, math.cos(a) * off
            s.path(f"M{P(x + ox)} {P(y + oy)} Q{P((x + ex) / 2 - math.sin(a) * c + ox)} {P((y + ey) / 2 + math.cos(a) * c + oy)} "
                   f"{P(ex + ox)} {P(ey + oy)}", fill="none", stroke="#101114", stroke_width=11, stroke_opacity=0.35,
                   stroke_linecap="round")
    # crowd bands top and bottom
    import floors
    shirts = ["#e8352b", "#2f6cf0", "#ffc61a", "#3fb146", "#f2f2f2", "#ff7a1a", "#9b4dff"]
    s.rect(0, 0, BW, 300, fill="#3a4a8a")
    s.rect(0, 910, BW, 170, fill="#3a4a8a")
    for y in (60, 120, 180, 240):
        s.line(0, y, BW, y, stroke="#2a3670", stroke_width=4)
    floors.crowd(s, 0, 8, BW, 290, (0, 1), 46, 46, 4, shirts, floors.HEADS, 0.9)
    floors.crowd(s, 0, 915, BW, 160, (0, -1), 46, 46, 5, shirts, floors.HEADS, 0.9)
    # floodlight beams
    for x, sgn in ((120, 1), (BW - 120, -1)):
        s.path(f"M{x} 0 L{x + sgn * 900} {BH} L{x + sgn * 400} {BH} Z", fill="#fff6c8", fill_opacity=0.07)
    vignette(s, 0.65)


def loading_bg(s):
    s.rect(0, 0, BW, BH, fill=s.lin(0, 0, BW, BH, [(0, "#ff9a1a"), (0.5, "#ff5a1f"), (1, "#c81e3a")]))
    # diagonal speed bands
    d = []
    for i in range(-6, 26):
        x = i * 120
        d.append(f"M{x} 0 h50 l-300 {BH} h-50 Z")
    s.path(" ".join(d), fill="#ffffff", fill_opacity=0.08)
    sunburst(s, BW / 2, BH / 2, 24, 1400, "#ffe98a", 0.1)
    # road with tyre tracks across the lower third
    s.rect(0, 720, BW, 220, fill="#2a2c33", stroke=INK, stroke_width=6)
    for x in range(0, BW, 160):
        s.rect(x + 30, 822, 90, 16, rx=8, fill="#ffd21a")
    s.rect(0, 712, BW, 12, fill="#ffffff")
    s.rect(0, 936, BW, 12, fill="#ffffff")
    # a car tearing along the road, speed lines behind it
    import cars
    d = []
    for y, l in ((770, 520), (800, 700), (860, 640), (890, 480)):
        d.append(f"M{1180 - l} {y} h{l} v10 h{-l} Z")
    s.path(" ".join(d), fill="#ffffff", fill_opacity=0.35)
    s.g("translate(1340 828) scale(3.4) translate(-70 -50)")
    cars.wheels(s, 3)
    cars.body1(s)
    cars.back_bumper(s, 2)
    cars.front_bumper(s, 3)
    cars.engine(s, 3)
    cars.nitro_flame(s)
    s.end()
    confetti(s, 60, 8, (0, 60, BW, 680))
    vignette(s, 0.45)


def garage_bg(s):
    s.rect(0, 0, BW, BH, fill=s.vgrad(0, BH, [(0, "#1a2140"), (0.55, "#28305a"), (1, "#0f1328")]))
    # back wall panels and tool silhouettes
    for x in range(0, BW, 240):
        s.rect(x + 10, 40, 220, 460, rx=12, fill="#222a50", stroke="#141936", stroke_width=6)
    for x in range(60, BW, 240):
        s.rect(x, 120, 120, 10, rx=5, fill="#3a4680")
        for k in range(4):
            s.rect(x + 10 + k * 28, 130, 12, 40 + k * 8, rx=5, fill="#3a4680")
    # shelf of tyres at both sides
    for x0 in (80, BW - 380):
        s.rect(x0, 380, 300, 16, fill="#3a4680")
        for k in range(3):
            s.rect(x0 + 14 + k * 96, 280, 80, 100, rx=14, fill="#141726", stroke="#3a4680", stroke_width=4)
            s.rect(x0 + 30 + k * 96, 300, 48, 60, rx=8, fill="#2a3160")
    # floor: tiles in perspective
    s.rect(0, 520, BW, 560, fill=s.vgrad(520, BH, [(0, "#3a4372"), (1, "#1b2043")]))
    d = []
    for i in range(-12, 13):
        d.append(f"M{P(BW / 2 + i * 90)} 520 L{P(BW / 2 + i * 260)} {BH}")
    for y in (560, 615, 690, 790, 930):
        d.append(f"M0 {y} H{BW}")
    s.path(" ".join(d), fill="none", stroke="#4b5590", stroke_width=3, stroke_opacity=0.7)
    s.rect(0, 510, BW, 14, fill="#ffc21a")
    # spotlight cone
    s.path(f"M{BW / 2 - 120} 0 L{BW / 2 + 120} 0 L{BW / 2 + 560} 760 L{BW / 2 - 560} 760 Z",
           fill=s.vgrad(0, 760, [(0, "#fff6d0", 0.35), (1, "#fff6d0", 0.03)]))
    # turntable
    tx, ty = BW / 2, 760
    s.ellipse(tx, ty + 30, 560, 170, fill="#000000", fill_opacity=0.35)
    s.ellipse(tx, ty + 14, 540, 160, fill="#14182e", stroke=INK, stroke_width=6)
    s.ellipse(tx, ty, 540, 160, fill=s.vgrad(ty - 160, ty + 160, [(0, "#6d78a8"), (0.5, "#474f7c"), (1, "#2a3058")]),
              stroke=INK, stroke_width=6)
    s.ellipse(tx, ty, 470, 136, fill="none", stroke="#8fa0e0", stroke_width=4, stroke_opacity=0.7)
    s.ellipse(tx, ty, 300, 86, fill="none", stroke="#8fa0e0", stroke_width=3, stroke_opacity=0.5)
    s.ellipse(tx, ty, 540, 160, fill="none", stroke="#5ab8ff", stroke_width=3)
    for i in range(24):
        a = math.radians(i * 15)
        s.circle(tx + 505 * math.cos(a), ty + 148 * math.sin(a), 6, fill="#9fe0ff")
    s.ellipse(tx, ty - 10, 360, 100, fill=s.rad(tx, ty - 10, 360, [(0, "#fff6d0", 0.3), (1, "#fff6d0", 0)]))
    vignette(s, 0.6)


def versus_bg(s):
    s.rect(0, 0, BW, BH, fill=s.lin(0, 0, BW / 2, BH, [(0, "#ff6a4a"), (1, "#a3101a")]))
    s.poly([(BW / 2 + 140, 0), (BW, 0), (BW, BH), (BW / 2 - 140, BH)],
           fill=s.lin(BW, 0, BW / 2, BH, [(0, "#5aa8ff"), (1, "#0f2f9a")]))
    sunburst(s, BW * 0.25, BH / 2, 20, 1200, "#ffffff", 0.07)
    sunburst(s, BW * 0.75, BH / 2, 20, 1200, "#ffffff", 0.07)
    for cx, col in ((BW * 0.25, "#ffd0a0"), (BW * 0.75, "#a0e0ff")):
        s.circle(cx, BH / 2, 420, fill=s.rad(cx, BH / 2, 420, [(0, col, 0.55), (1, col, 0)]))
    # lightning seam
    seam = [(BW / 2 + 140, 0), (BW / 2 + 40, 300), (BW / 2 + 110, 330), (BW / 2 - 30, 640), (BW / 2 + 40, 660),
            (BW / 2 - 140, BH)]
    s.polyline(seam, fill="none", stroke=INK, stroke_width=46, stroke_linejoin="round")
    s.polyline(seam, fill="none", stroke="#ffe14a", stroke_width=28, stroke_linejoin="round")
    s.polyline(seam, fill="none", stroke="#ffffff", stroke_width=10, stroke_linejoin="round")
    # speed lines on both halves
    rnd = random.Random(2)
    dl, dr = [], []
    for _ in range(30):
        y = rnd.uniform(40, BH - 40)
        l = rnd.uniform(120, 380)
        x = rnd.uniform(0, BW / 2 - 420)
        dl.append(f"M{P(x)} {P(y)} h{P(l)} v6 h{P(-l)} Z")
        x = rnd.uniform(BW / 2 + 300, BW - 200)
        dr.append(f"M{P(x)} {P(y)} h{P(l)} v6 h{P(-l)} Z")
    s.path(" ".join(dl), fill="#ffffff", fill_opacity=0.25)
    s.path(" ".join(dr), fill="#ffffff", fill_opacity=0.25)
    vignette(s, 0.55)


def main():
    for name, fn, w, h in (("panel", lambda s: panel(s, 800, 520, 110), 800, 520),
                           ("panel_small", lambda s: panel(s, 600, 360, 90), 600, 360)):
        s = Svg(w, h)
        fn(s)
        s.save(f"{OUT}/{name}.svg")
    for name, cols in BUTTONS.items():
        s = Svg(300, 90)
        button(s, 300, 90, cols)
        s.save(f"{OUT}/button_{name}.svg")
    s = Svg(100, 100)
    round_button(s)
    s.save(f"{OUT}/button_round.svg")
    for name in ICONS:
        s = Svg(64, 64)
        ic = Icon(s)
        icon_glyph(name, ic)
        ic.flush()
        s.save(f"{OUT}/icon_{name}.svg")
    for name, fn, w, h in (("coin", lambda s: coin(s, 24, 23, 21), 48, 48), ("lock", lock_coloured, 64, 64),
                           ("stick_base", stick_base, 240, 240), ("stick_knob", stick_knob, 110, 110),
                           ("highlight_frame", highlight_frame, 220, 220), ("level_button", level_button, 200, 200),
                           ("toast", toast, 600, 80), ("fader", fader, 16, 16), ("logo", logo, 900, 260),
                           ("splash_bg", splash_bg, BW, BH), ("menu_bg", menu_bg, BW, BH),
                           ("loading_bg", loading_bg, BW, BH), ("garage_bg", garage_bg, BW, BH),
                           ("versus_bg", versus_bg, BW, BH)):
        s = Svg(w, h)
        fn(s)
        s.save(f"{OUT}/{name}.svg")


if __name__ == "__main__":
    main()
