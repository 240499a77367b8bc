"""Pickups, effects and the arena: floors, boundary rings and obstacles (100 px = 1 world unit)."""
import math
import random
from svg import Svg, INK, rounded_poly, star_pts, circle_path, lighten, darken, mix, fmt, P

OUT = "assets/sprites"
GOLD = [(0, "#fff6b8"), (0.4, "#ffd23f"), (0.8, "#e09a00"), (1, "#a86d00")]
STEEL = [(0, "#f2f4f8"), (0.35, "#c3c9d3"), (0.7, "#8a93a1"), (1, "#5b6370")]


# ---------------------------------------------------------------------------------------------
# power-ups (60x60): glow, ring, disc, glyph

def pickup_base(s, col, dark):
    s.circle(30, 30, 30, fill=s.rad(30, 30, 30, [(0, col, 0.0), (0.6, col, 0.0), (0.78, col, 0.55), (1, col, 0)]))
    s.circle(30, 30, 23, fill=s.rad(26, 24, 26, [(0, lighten(col, 0.35)), (0.7, col), (1, dark)]), stroke=INK,
             stroke_width=2.5)
    s.circle(30, 30, 20, fill="none", stroke="#ffffff", stroke_width=2, stroke_opacity=0.55)
    s.path("M14 24 Q18 13 30 11", fill="none", stroke="#ffffff", stroke_width=3, stroke_linecap="round",
           stroke_opacity=0.6)


def coin(s, cx, cy, r, sw=2):
    s.circle(cx, cy, r, fill=s.rad(cx - r * 0.3, cy - r * 0.3, r * 1.3, GOLD), stroke=INK, stroke_width=sw)
    s.circle(cx, cy, r * 0.68, fill="none", stroke="#b07400", stroke_width=max(1, r * 0.12))
    s.poly(star_pts(cx, cy, r * 0.42, r * 0.18), fill="#fff3b0", stroke="#b07400", stroke_width=max(0.6, r * 0.05))


def pu_coins(s):
    pickup_base(s, "#ffb41f", "#b86a00")
    for i, (x, y) in enumerate(((24, 36), (36, 34), (30, 26))):
        coin(s, x, y, 9, 1.8)


def shield_shape(cx, cy, w, h):
    return (f"M{P(cx)} {P(cy - h / 2)} L{P(cx + w / 2)} {P(cy - h / 2 + h * 0.18)} "
            f"Q{P(cx + w / 2)} {P(cy + h * 0.22)} {P(cx)} {P(cy + h / 2)} "
            f"Q{P(cx - w / 2)} {P(cy + h * 0.22)} {P(cx - w / 2)} {P(cy - h / 2 + h * 0.18)} Z")


def pu_nitro(s):
    pickup_base(s, "#2f8cff", "#12408f")
    # flame behind the bottle
    s.path("M24 44 Q16 34 22 24 Q24 30 27 30 Q26 20 33 14 Q33 24 38 27 Q40 22 40 20 Q46 32 38 44 Z",
           fill=s.vgrad(14, 44, [(0, "#ffffff"), (0.4, "#8fe0ff"), (1, "#2f6bff")]), stroke=INK, stroke_width=1.6,
           stroke_linejoin="round")
    s.rect(25, 26, 10, 20, rx=4, fill=s.hgrad(25, 35, STEEL), stroke=INK, stroke_width=1.8)
    s.rect(27.5, 21, 5, 6, rx=1.5, fill="#e8323a", stroke=INK, stroke_width=1.3)
    s.rect(25, 33, 10, 5, fill="#e8323a")
    s.rect(27, 28, 2, 15, rx=1, fill="#ffffff", fill_opacity=0.7)


def pu_shield_attack(s):
    pickup_base(s, "#ff4a2a", "#9a1410")
    for a in (-35, 35):
        s.g(f"rotate({a} 30 30)")
        s.poly([(28.5, 6), (31.5, 6), (32.5, 30), (27.5, 30)], fill=s.vgrad(6, 30, STEEL), stroke=INK,
               stroke_width=1.4)
        s.rect(25, 30, 10, 3, rx=1.5, fill="#ffd23f", stroke=INK, stroke_width=1)
        s.end()
    s.path(shield_shape(30, 32, 24, 26), fill=s.vgrad(19, 45, [(0, "#ff8a6a"), (0.5, "#e8232a"), (1, "#8e0f14")]),
           stroke=INK, stroke_width=2.2, stroke_linejoin="round")
    s.poly([(30, 24), (35, 32), (30, 40), (25, 32)], fill="#ffd23f", stroke=INK, stroke_width=1.2)


def pu_shield_defence(s):
    pickup_base(s, "#2fb6ff", "#0f4f9a")
    s.path(shield_shape(30, 31, 28, 30), fill=s.vgrad(16, 46, [(0, "#bff0ff"), (0.45, "#3a9cff"), (1, "#1446a8")]),
           stroke=INK, stroke_width=2.2, stroke_linejoin="round")
    s.path(shield_shape(30, 31, 18, 20), fill="none", stroke="#ffffff", stroke_width=2, stroke_opacity=0.8)
    s.path("M24 24 Q26 20 30 19", fill="none", stroke="#ffffff", stroke_width=2.2, stroke_linecap="round")


def pu_health(s):
    pickup_base(s, "#34d15a", "#137a2b")
    s.path("M30 45 Q14 34 16 24 Q18 16 25 17 Q29 18 30 22 Q31 18 35 17 Q42 16 44 24 Q46 34 30 45 Z",
           fill=s.vgrad(16, 45, [(0, "#ff9a9a"), (0.5, "#ff3b4a"), (1, "#b3121f")]), stroke=INK, stroke_width=2,
           stroke_linejoin="round")
    s.rect(27, 22, 6, 16, rx=1.5, fill="#ffffff")
    s.rect(22, 27, 16, 6, rx=1.5, fill="#ffffff")


# ---------------------------------------------------------------------------------------------
# effects

def fx_hit_spark(s):
    c = 40
    s.circle(c, c, 38, fill=s.rad(c, c, 38, [(0, "#fff6b0", 0.9), (0.35, "#ffc23a", 0.5), (1, "#ff7a1a", 0)]))
    rays = []
    for i in range(10):
        a = math.radians(i * 36 + (8 if i % 2 else 0))
        r = 38 if i % 2 == 0 else 26
        w = math.radians(7)
        rays.append([(c + 6 * math.cos(a - w * 2), c + 6 * math.sin(a - w * 2)), (c + r * math.cos(a), c + r * math.sin(a)),
                     (c + 6 * math.cos(a + w * 2), c + 6 * math.sin(a + w * 2))])
    for r in rays:
        s.poly(r, fill="#ffd23f", stroke="#ff8a1a", stroke_width=1.5, stroke_linejoin="round")
    s.poly(star_pts(c, c, 16, 7, 8, -90), fill="#ffffff", stroke="#ffe37a", stroke_width=1.5)
    s.circle(c, c, 6, fill="#ffffff")


def fx_coin_burst(s):
    c = 50
    s.circle(c, c, 48, fill=s.rad(c, c, 48, [(0, "#fff3b0", 0.75), (0.35, "#ffd23f", 0.3), (1, "#ffb020", 0)]))
    for i in range(12):
        a = math.radians(i * 30 + 15)
        s.line(c + 14 * math.cos(a), c + 14 * math.sin(a), c + 24 * math.cos(a), c + 24 * math.sin(a),
               stroke="#fff6c0", stroke_width=3, stroke_linecap="round", stroke_opacity=0.9)
    for i in range(7):
        a = math.radians(i * 360 / 7 - 90)
        x, y = c + 34 * math.cos(a), c + 34 * math.sin(a)
        # motion streak back towards the centre
        s.line(c + 20 * math.cos(a), c + 20 * math.sin(a), x, y, stroke="#ffe37a", stroke_width=5, stroke_linecap="round",
               stroke_opacity=0.55)
        coin(s, x, y, 8 if i % 2 else 6.5, 1.6)
    s.poly(star_pts(c, c, 14, 4, 4, -90), fill="#ffffff")
    s.poly(star_pts(c, c, 9, 3, 4, -45), fill="#fff6c0")


def lobes(s, cx, cy, r, n, lr, rot, fill, outline, ow):
    """A puffy cloud: circles round a core; the outline pass draws only the union's edge."""
    circles = [(cx, cy, r)]
    for i in range(n):
        a = math.radians(rot + i * 360 / n)
        circles.append((cx + r * math.cos(a), cy + r * math.sin(a), lr * (0.85 + 0.3 * ((i * 7) % 5) / 4)))
    d = " ".join(circle_path(x, y, rr) for x, y, rr in circles)
    if outline:
        s.path(d, fill=outline, stroke=outline, stroke_width=ow)
    s.path(d, fill=fill)


def blob(cx, cy, r, n, amp, seed):
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * (1 + rnd.uniform(-amp, amp))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return rounded_poly(pts, r * 0.5)


def fx_explosion(s):
    c = 100
    s.circle(c, c, 98, fill=s.rad(c, c, 98, [(0, "#ffd040", 0.65), (0.55, "#ff6a14", 0.3), (1, "#ff3010", 0)]))
    # flame tongues
    s.path(rounded_poly(star_pts(c, c, 94, 58, 14, -80), 3), fill=s.rad(c, c, 94, [(0, "#ffd23a"), (0.6, "#ff7a1a"),
                                                                                (1, "#e8321a")]),
           stroke="#8e1a0a", stroke_width=3, stroke_linejoin="round")
    # smoke behind the fireball
    for x, y, r in ((58, 52, 26), (142, 58, 22), (60, 146, 20), (150, 140, 24)):
        s.circle(x, y, r + 3, fill=INK)
        s.circle(x, y, r, fill="#5a5660")
        s.circle(x - r * 0.3, y - r * 0.3, r * 0.45, fill="#8a8590")
    lobes(s, c, c, 44, 9, 24, 10, s.rad(c, c - 10, 70, [(0, "#ffb020"), (1, "#f05a14")]), INK, 8)
    lobes(s, c - 4, c - 6, 30, 7, 17, 30, s.rad(c, c - 10, 50, [(0, "#fff3a0"), (1, "#ffc030")]), None, 0)
    lobes(s, c - 8, c - 10, 14, 5, 9, 0, "#ffffff", None, 0)
    # sparks and debris
    rnd = random.Random(7)
    for i in range(10):
        a = math.radians(i * 36 + rnd.uniform(-8, 8))
        r = rnd.uniform(80, 92)
        x, y = c + r * math.cos(a), c + r * math.sin(a)
        if i % 2:
            s.poly(star_pts(x, y, 7, 2.2, 4, -90), fill="#fff6c0")
        else:
            s.g(f"rotate({fmt(float(i * 47))} {fmt(x)} {fmt(y)})")
            s.poly([(x - 6, y - 3), (x + 6, y - 2), (x + 2, y + 5)], fill="#3a3d48", stroke=INK, stroke_width=1.5)
            s.end()


def fx_health_buff(s):
    c = 70
    s.circle(c, c, 68, fill=s.rad(c, c, 68, [(0, "#5aff8a", 0), (0.7, "#3ae26a", 0.15), (0.88, "#7dff9f", 0.55),
                                             (1, "#3ae26a", 0)]))
    s.circle(c, c, 58, fill="none", stroke="#b8ffc8", stroke_width=6, stroke_opacity=0.8)
    s.circle(c, c, 58, fill="none", stroke="#2fcf5a", stroke_width=2.5)
    for i in range(8):
        a = math.radians(i * 45)
        x, y = c + 58 * math.cos(a), c + 58 * math.sin(a)
        k = 5 if i % 2 else 7
        s.rect(x - k / 3, y - k, k * 2 / 3, k * 2, rx=1, fill="#ffffff", stroke="#1e9c44", stroke_width=1)
        s.rect(x - k, y - k / 3, k * 2, k * 2 / 3, rx=1, fill="#ffffff", stroke="#1e9c44", stroke_width=1)
        s.rect(x - k / 3 + 0.6, y - k + 0.6, k * 2 / 3 - 1.2, k * 2 - 1.2, fill="#ffffff")


def fx_dust(s):
    puffs = [(24, 34, 14), (38, 30, 12), (30, 22, 11), (44, 40, 9), (16, 42, 8)]
    for x, y, r in puffs:
        s.circle(x, y, r, fill=s.rad(x - r * 0.3, y - r * 0.4, r * 1.2, [(0, "#f3e6cf"), (0.7, "#cdb796"), (1, "#a58f70")]),
                 fill_opacity=0.9)
    for x, y, r in puffs[:3]:
        s.circle(x - r * 0.3, y - r * 0.35, r * 0.35, fill="#ffffff", fill_opacity=0.45)


# ---------------------------------------------------------------------------------------------
# obstacles

def ob_crate(s):
    wood = [(0, "#e0a45a"), (0.5, "#c9843a"), (1, "#9c5f22")]
    s.rect(3, 5, 96, 96, rx=6, fill="#000000", fill_opacity=0.25)
    s.rect(2, 2, 94, 94, rx=6, fill=s.lin(0, 0, 96, 96, wood), stroke=INK, stroke_width=3)
    for y in (25, 48, 71):
        s.line(14, y, 84, y, stroke="#7a4515", stroke_width=2)
    s.rect(10, 10, 78, 78, rx=3, fill="none", stroke="#8a5220", stroke_width=2)
    s.path("M14 22 L22 14 L84 76 L76 84 Z", fill=s.lin(14, 14, 84, 84, [(0, "#f0bb72"), (1, "#b8732e")]), stroke=INK,
           stroke_width=2)
    # frame boards
    for x, y, w, h in ((2, 2, 94, 12), (2, 84, 94, 12), (2, 2, 12, 94), (84, 2, 12, 94)):
        s.rect(x, y, w, h, rx=4, fill=s.lin(x, y, x + w, y + h, [(0, "#f2c17e"), (1, "#b87535")]), stroke=INK,
               stroke_width=2.2)
    for x, y in ((8, 8), (90, 8), (8, 90), (90, 90), (49, 8), (49, 90), (8, 49), (90, 49)):
        s.circle(x, y, 2, fill="#5a3a1c")
    s.line(6, 6, 90, 6, stroke="#ffffff", stroke_width=2, stroke_opacity=0.35)


def ob_concrete(s):
    s.rect(4, 6, 194, 52, rx=8, fill="#000000", fill_opacity=0.25)
    s.rect(2, 2, 194, 52, rx=8, fill=s.vgrad(2, 54, [(0, "#d9dade"), (0.5, "#b9bbc2"), (1, "#8d9099")]), stroke=INK,
           stroke_width=3)
    s.rect(12, 12, 174, 32, rx=5, fill=s.vgrad(12, 44, [(0, "#eceef1"), (1, "#c6c8ce")]), stroke="#8d9099",
           stroke_width=1.5)
    for x0 in (2, 166):
        s.rect(x0, 2, 30, 52, rx=8, fill="#ffc21a")
        for k in (3, 15):
            s.poly([(x0 + k, 5), (x0 + k + 6, 5), (x0 + k + 12, 51), (x0 + k + 6, 51)], fill="#1b1c22")
        s.rect(x0, 2, 30, 52, rx=8, fill="none", stroke=INK, stroke_width=2.5)
    s.path("M80 14 L88 24 L84 30 L92 40", fill="none", stroke="#7d8089", stroke_width=1.5)
    for x in (60, 140):
        s.circle(x, 28, 3, fill="#8d9099", stroke="#6b6e76", stroke_width=1)


def ob_tire_stack(s):
    s.circle(42, 44, 37, fill="#000000", fill_opacity=0.25)
    s.circle(40, 40, 37, fill=s.rad(36, 34, 40, [(0, "#4a4c57"), (1, "#1c1d24")]), stroke=INK, stroke_width=3)
    for i in range(24):
        a = math.radians(i * 15)
        s.line(40 + 31 * math.cos(a), 40 + 31 * math.sin(a), 40 + 36 * math.cos(a), 40 + 36 * math.sin(a),
               stroke="#101116", stroke_width=2.5)
    s.circle(40, 40, 27, fill="none", stroke="#e8323a", stroke_width=5)
    s.circle(40, 40, 27, fill="none", stroke="#ffffff", stroke_width=5, stroke_dasharray=None)
    for i in range(6):
        a0 = math.radians(i * 60)
        a1 = math.radians(i * 60 + 30)
        s.path(f"M{P(40 + 27 * math.cos(a0))} {P(40 + 27 * math.sin(a0))} A27 27 0 0 1 {P(40 + 27 * math.cos(a1))} "
               f"{P(40 + 27 * math.sin(a1))}", fill="none", stroke="#e8323a", stroke_width=5)
    s.circle(40, 40, 20, fill=s.rad(40, 40, 20, [(0, "#050507"), (0.8, "#15161b"), (1, "#33353f")]), stroke=INK,
             stroke_width=2.5)
    s.circle(40, 40, 14, fill="none", stroke="#2a2b33", stroke_width=2)
    s.path("M16 26 Q24 12 40 9", fill="none", stroke="#ffffff", stroke_width=3, stroke_linecap="round",
           stroke_opacity=0.25)


def ob_barrel(s):
    s.circle(31, 32, 28, fill="#000000", fill_opacity=0.25)
    s.circle(30, 30, 28, fill=s.rad(24, 22, 34, [(0, "#ff7a66"), (0.6, "#e02a2a"), (1, "#8e1010")]), stroke=INK,
             stroke_width=3)
    s.circle(30, 30, 23, fill="none", stroke="#9e1414", stroke_width=2.5)
    s.circle(30, 30, 23, fill="none", stroke="#ff9a8a", stroke_width=1, stroke_opacity=0.6)
    s.circle(30, 30, 16, fill="#ffc21a", stroke=INK, stroke_width=1.8)
    # flame symbol
    s.path("M30 19 Q38 27 35 35 Q33 40 30 40 Q25 40 24 35 Q23 30 27 26 Q27 31 30 31 Q28 25 30 19 Z", fill="#1b1c22")
    s.circle(19, 41, 3.5, fill=s.rad(18, 40, 4, STEEL), stroke=INK, stroke_width=1.2)
    s.circle(42, 18, 2.5, fill=s.rad(41, 17, 3, STEEL), stroke=INK, stroke_width=1)


def ob_jump_ramp(s):
    s.rect(4, 8, 156, 90, rx=6, fill="#000000", fill_opacity=0.25)
    # deck rising towards +x: dark at the bottom end, bright at the lip
    s.rect(2, 6, 150, 88, rx=5, fill=s.hgrad(2, 152, [(0, "#5b6370"), (0.6, "#9aa3b0"), (1, "#d8dde5")]), stroke=INK,
           stroke_width=3)
    for x in range(14, 140, 14):
        s.line(x, 10, x, 90, stroke="#4a505a", stroke_width=1.5, stroke_opacity=0.6)
    # side rails
    for y in (2, 86):
        s.rect(0, y, 156, 12, rx=5, fill=s.vgrad(y, y + 12, [(0, "#ffd23a"), (1, "#d48a00")]), stroke=INK,
               stroke_width=2.5)
    # hazard lip
    s.rect(140, 12, 16, 76, rx=3, fill="#ffc21a", stroke=INK, stroke_width=2.5)
    for y in range(12, 88, 12):
        s.poly([(140, y + 6), (146, y), (156, y), (150, y + 6)], fill="#1b1c22")
        s.poly([(140, y + 12), (146, y + 6), (150, y + 6), (144, y + 12)], fill="#1b1c22")
    s.rect(140, 12, 16, 76, rx=3, fill="none", stroke=INK, stroke_width=2.5)
    # painted arrows
    for x in (30, 70, 110):
        s.poly([(x, 32), (x + 16, 50), (x, 68), (x - 10, 68), (x + 6, 50), (x - 10, 32)], fill="#ffffff",
               fill_opacity=0.85, stroke=INK, stroke_width=1.5, stroke_linejoin="round")


def ob_jump_arrows(s):
    # two chevrons per 100 px so the strip tiles without a seam
    for x in (6, 56):
        s.poly([(x, 6), (x + 20, 6), (x + 38, 25), (x + 20, 44), (x, 44), (x + 18, 25)],
               fill=s.hgrad(x, x + 38, [(0, "#ffb400"), (1, "#fff07a")]), stroke=INK, stroke_width=2.5,
               stroke_linejoin="round")


def ob_wall_segment(s):
    s.rect(0, 0, 100, 40, fill=s.vgrad(0, 40, [(0, "#8d9099"), (0.15, "#d9dade"), (0.5, "#bfc1c7"), (1, "#7d8089")]))
    s.rect(0, 0, 100, 3, fill=INK)
    s.rect(0, 37, 100, 3, fill=INK)
    s.rect(0, 28, 100, 9, fill="#ffc21a")
    for x in range(-10, 100, 20):
        s.poly([(x, 37), (x + 10, 37), (x + 19, 28), (x + 9, 28)], fill="#1b1c22")
    s.line(50, 3, 50, 28, stroke="#6b6e76", stroke_width=2)
    for x in (25, 75):
        s.circle(x, 14, 2.5, fill="#6b6e76")
    s.rect(0, 4, 100, 3, fill="#ffffff", fill_opacity=0.35)


# ---------------------------------------------------------------------------------------------
# boundary rings (1400x800, 40 px thick)

W, H, T = 1400, 800, 40
GATES_V = [(0, 400), (1360, 400)]          # left and right walls, centred on y
GATES_H = [(350, 0), (1050, 0), (350, 760), (1050, 760)]  # top and bottom walls, centred on x


def ring(s, fill, stroke=INK):
    d = f"M0 0 H{W} V{H} H0 Z M{T} {T} V{H - T} H{W - T} V{T} Z"
    s.path(d, fill=fill, fill_rule="evenodd")


def gate_rects():
    out = []
    for x, y in GATES_V:
        out.append((x, y - 70, T, 140))
    for x, y in GATES_H:
        out.append((x - 70, y, 140, T))
    return out


def hazard_band(s, horizontal_runs, vertical_runs, col="#ffc21a"):
    """Diagonal stripes inside bands given as (x, y, w, h)."""
    for x, y, w, h in horizontal_runs + vertical_runs:
        s.rect(x, y, w, h, fill=col)
    d = []
    for x, y, w, h in horizontal_runs:
        for k in range(int(x), int(x + w), 24):
            x2 = min(k + 12, x + w)
            d.append(f"M{k} {y + h} L{min(k + h, x + w)} {y} L{min(x2 + h, x + w)} {y} L{x2} {y + h} Z")
    for x, y, w, h in vertical_runs:
        for k in range(int(y), int(y + h), 24):
            y2 = min(k + 12, y + h)
            d.append(f"M{x} {k} L{x + w} {min(k + w, y + h)} L{x + w} {min(y2 + w, y + h)} L{x} {y2} Z")
    s.path(" ".join(d), fill="#1b1c22")


def gate_paint(s, style):
    for x, y, w, h in gate_rects():
        vertical = h > w
        if style == 0:
            s.rect(x, y, w, h, fill=s.lin(x, y, x + w, y + h, [(0, "#3a7dff"), (1, "#1c48b8")]), stroke=INK, stroke_width=3)
            # chevrons pointing into the arena
            for k in range(3):
                if vertical:
                    cy = y + 30 + k * 40
                    inward = 1 if x < W / 2 else -1
                    cx = x + w / 2
                    s.polyline([(cx - 9 * inward, cy - 12), (cx + 7 * inward, cy), (cx - 9 * inward, cy + 12)],
                               fill="none", stroke="#ffffff", stroke_width=5, stroke_linejoin="round",
                               stroke_linecap="round")
                else:
                    cx = x + 30 + k * 40
                    inward = 1 if y < H / 2 else -1
                    cy = y + h / 2
                    s.polyline([(cx - 12, cy - 9 * inward), (cx, cy + 7 * inward), (cx + 12, cy - 9 * inward)],
                               fill="none", stroke="#ffffff", stroke_width=5, stroke_linejoin="round",
                               stroke_linecap="round")
        elif style == 1:
            s.rect(x, y, w, h, fill=s.lin(x, y, x + w, y + h, [(0, "#ff4a3a"), (1, "#b8141c")]), stroke=INK, stroke_width=3)
            n = 5
            for k in range(n):
                if vertical:
                    s.rect(x + 4, y + 8 + k * 26, w - 8, 14, rx=3, fill="#ffffff", fill_opacity=0.9)
                else:
                    s.rect(x + 8 + k * 26, y + 4, 14, h - 8, rx=3, fill="#ffffff", fill_opacity=0.9)
        else:
            s.rect(x, y, w, h, fill=s.lin(x, y, x + w, y + h, [(0, "#3fbf5a"), (1, "#1d7a33")]), stroke=INK, stroke_width=3)
            if vertical:
                s.line(x + 4, y + 6, x + w - 4, y + h - 6, stroke="#ffffff", stroke_width=5)
                s.line(x + w - 4, y + 6, x + 4, y + h - 6, stroke="#ffffff", stroke_width=5)
            else:
                s.line(x + 6, y + 4, x + w - 6, y + h - 4, stroke="#ffffff", stroke_width=5)
                s.line(x + 6, y + h - 4, x + w - 6, y + 4, stroke="#ffffff", stroke_width=5)
        # hinges / posts
        for px, py in ((x, y), (x + w, y + h)):
            s.rect(px - 6 if not vertical else x - 2, py - 6 if vertical else y - 2, 12 if not vertical else w + 4,
                   12 if vertical else h + 4, rx=3, fill="#2a2b33", stroke=INK, stroke_width=2)


def boundary(s, style):
    if style == 0:
        ring(s, s.lin(0, 0, 0, H, [(0, "#c9cbd1"), (1, "#a7aab2")]))
        # joints every 100 px
        d = []
        for x in range(100, W, 100):
            d.append(f"M{x} 0 V{T} M{x} {H - T} V{H}")
        for y in range(100, H, 100):
            d.append(f"M0 {y} H{T} M{W - T} {y} H{W}")
        s.path(" ".join(d), fill="none", stroke="#7d8089", stroke_width=3)
        hazard_band(s, [(T, T - 12, W - 2 * T, 12), (T, H - T, W - 2 * T, 12)],
                    [(T - 12, T, 12, H - 2 * T), (W - T, T, 12, H - 2 * T)])
        s.rect(6, 6, W - 12, 4, fill="#ffffff", fill_opacity=0.4)
    elif style == 1:
        ring(s, "#3a3d48")
        outer, inner = [], []
        def tyres_along(x0, y0, dx, dy, n):
            for i in range(n):
                cx, cy = x0 + dx * i, y0 + dy * i
                outer.append(circle_path(cx, cy, 19))
                inner.append(circle_path(cx, cy, 8))
        tyres_along(20, 20, 38.9, 0, 37)
        tyres_along(20, 780, 38.9, 0, 37)
        tyres_along(20, 59, 0, 38.9, 18)
        tyres_along(1380, 59, 0, 38.9, 18)
        s.path(" ".join(outer), fill=s.lin(0, 0, W, H, [(0, "#4a4c57"), (1, "#23242c")]), stroke=INK, stroke_width=2.5)
        s.path(" ".join(outer), fill="none", stroke="#ffffff", stroke_width=2, stroke_opacity=0.12)
        s.path(" ".join(inner), fill="#0c0c10")
        # steel guard rail on the inner edge with posts
        d = f"M{T - 6} {T - 6} H{W - T + 6} V{H - T + 6} H{T - 6} Z M{T} {T} V{H - T} H{W - T} V{T} Z"
        s.path(d, fill=s.lin(0, 0, 0, H, STEEL), fill_rule="evenodd", stroke=INK, stroke_width=2)
    else:
        ring(s, s.lin(0, 0, W, 0, [(0, "#b8783a"), (0.5, "#cf8f4c"), (1, "#b8783a")]))
        d = []
        for off in (13, 27):
            d.append(f"M0 {off} H{W} M0 {H - off} H{W} M{off} 0 V{H} M{W - off} 0 V{H}")
        s.path(" ".join(d), fill="none", stroke="#7a4515", stroke_width=2.5)
        # posts
        posts = []
        for x in range(0, W + 1, 140):
            posts.append((min(max(x - 10, 0), W - 20), 0, 20, T))
            posts.append((min(max(x - 10, 0), W - 20), H - T, 20, T))
        for y in range(80, H - 40, 140):
            posts.append((0, y - 10, T, 20))
            posts.append((W - T, y - 10, T, 20))
        s.path(" ".join(f"M{x} {y} h{w} v{h} h{-w} Z" for x, y, w, h in posts), fill="#8a5220", stroke=INK,
               stroke_width=2)
        s.rect(6, 6, W - 12, 3, fill="#ffffff", fill_opacity=0.3)
    gate_paint(s, style)
    # outlines of the ring
    s.rect(1.5, 1.5, W - 3, H - 3, fill="none", stroke=INK, stroke_width=3)
    s.rect(T, T, W - 2 * T, H - 2 * T, fill="none", stroke=INK, stroke_width=3)


def main():
    for name, fn in (("coins", pu_coins), ("nitro", pu_nitro), ("shield_attack", pu_shield_attack),
                     ("shield_defence", pu_shield_defence), ("health", pu_health)):
        s = Svg(60, 60)
        fn(s)
        s.save(f"{OUT}/powerups/{name}.svg")
    for name, fn, size in (("hit_spark", fx_hit_spark, 80), ("coin_burst", fx_coin_burst, 100),
                           ("explosion", fx_explosion, 200), ("health_buff", fx_health_buff, 140),
                           ("dust_puff", fx_dust, 60)):
        s = Svg(size, size)
        fn(s)
        s.save(f"{OUT}/effects/{name}.svg")
    for name, fn, w, h in (("crate", ob_crate, 100, 100), ("concrete_block", ob_concrete, 200, 60),
                           ("tire_stack", ob_tire_stack, 80, 80), ("barrel", ob_barrel, 60, 60),
                           ("jump_ramp", ob_jump_ramp, 160, 100), ("jump_arrows", ob_jump_arrows, 100, 50),
                           ("wall_segment", ob_wall_segment, 100, 40)):
        s = Svg(w, h)
        fn(s)
        s.save(f"{OUT}/arena/{name}.svg")
    for style in range(3):
        s = Svg(W, H)
        boundary(s, style)
        s.save(f"{OUT}/arena/boundary_{style}.svg")
    import floors
    floors.main()


if __name__ == "__main__":
    main()
