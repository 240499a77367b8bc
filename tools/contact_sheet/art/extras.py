"""Portraits, mode slides, arena thumbnails, tournament banners and flags."""
import json
import math
import random
from svg import Svg, INK, rounded_poly, star_pts, circle_path, lighten, darken, mix, fmt, P
import cars
import world
import ui

S = "assets/sprites"


def car_group(s, n, ai=False, level=1, transform=""):
    s.g(transform)
    if ai:
        cars.AIS[n](s)
    else:
        cars.wheels(s, level)
        cars.BODIES[n](s)
        cars.back_bumper(s, level)
        cars.front_bumper(s, level)
        cars.engine(s, level)
    s.end()


def glow_bg(s, w, h, col, dark):
    s.rect(0, 0, w, h, fill=s.rad(w / 2, h / 2, w * 0.75, [(0, lighten(col, 0.35)), (0.45, col), (1, dark)]))
    ui.sunburst(s, w / 2, h / 2, 18, w, "#ffffff", 0.1)
    s.circle(w / 2, h / 2, h * 0.48, fill=s.rad(w / 2, h / 2, h * 0.48, [(0, "#ffffff", 0.55), (1, "#ffffff", 0)]))


PORTRAIT_COLS = [("#ff6a4a", "#5a0c0a"), ("#3a8cff", "#0a1f5a"), ("#4ccf5a", "#0a3a14"), ("#ffc21a", "#6a3a00"),
                 ("#8a93a8", "#14161e")]
AI_COLS = [("#ff8a3a", "#4a1a06"), ("#5a6aff", "#0a0f3a"), ("#ff5a8a", "#4a0a20"), ("#ffd02a", "#4a3000")]


def portrait(s, n, ai):
    col, dark = (AI_COLS if ai else PORTRAIT_COLS)[n]
    glow_bg(s, 400, 300, col, dark)
    rnd = random.Random(n + (10 if ai else 0))
    d = []
    for _ in range(14):
        y = rnd.uniform(20, 280)
        l = rnd.uniform(40, 120)
        x = rnd.uniform(0, 120)
        d.append(f"M{P(x)} {P(y)} h{P(l)} v4 h{P(-l)} Z")
    s.path(" ".join(d), fill="#ffffff", fill_opacity=0.35)
    s.ellipse(205, 172, 150, 70, fill="#000000", fill_opacity=0.3)
    car_group(s, n, ai, 2, "translate(200 150) rotate(-16) scale(2.45) translate(-70 -50)")
    s.rect(2, 2, 396, 296, rx=18, fill="none", stroke=INK, stroke_width=4)


# body colour, roof colour and accent of each car, for the small pictures where details would be lost
LITE_COLS = {("car", 0): ("#e8352b", "#ffffff", "#ffffff"), ("ai", 0): ("#e9c27e", "#d9a25a", "#d0662a"),
             ("ai", 1): ("#f1f3f7", "#ffffff", "#2a2e38"), ("ai", 2): ("#ffe7a8", "#fffbe8", "#ff7a1a"),
             ("ai", 3): ("#ffd02a", "#fff19a", "#1b1c22")}


def mini_car(s, cols):
    """A car reduced to shadow, tyres, shell, glass, roof and a stripe: reads at thumbnail size."""
    body, roof, accent = cols
    s.rect(12, 14, 116, 72, rx=14, fill="#000000", fill_opacity=0.2)
    tyres = " ".join(f"M{x - 13} {y - 7} h26 v14 h-26 Z" for x in (40, 98) for y in (16.5, 83.5))
    s.path(tyres, fill="#25262e", stroke=INK, stroke_width=2.5)
    s.rect(16, 20, 108, 60, rx=10, fill=s.vgrad(20, 80, [(0, darken(body, 0.3)), (0.5, lighten(body, 0.25)),
                                                        (1, darken(body, 0.3))]), stroke=INK, stroke_width=3)
    s.rect(38, 26, 48, 48, rx=8, fill="#2d4a7c", stroke=INK, stroke_width=2)
    s.rect(44, 30, 30, 40, rx=5, fill=roof, stroke=INK, stroke_width=2)
    s.rect(86, 46, 36, 8, fill=accent)
    s.rect(114, 40, 14, 20, rx=4, fill="#c3c9d3", stroke=INK, stroke_width=2)


def mini_arena(s, style, layout, x0, y0, scale, floor_cols):
    """The 1400x800 arena drawn small: floor, markings, obstacles, wall ring and a few cars."""
    s.g(f"translate({fmt(float(x0))} {fmt(float(y0))}) scale({scale})")
    s.rect(0, 0, 1400, 800, fill=s.rad(700, 400, 800, [(0, floor_cols[0]), (1, floor_cols[1])]))
    mark = floor_cols[2]
    s.circle(700, 400, 140, fill="none", stroke=mark, stroke_width=10, stroke_opacity=0.6)
    s.line(700, 40, 700, 760, stroke=mark, stroke_width=10, stroke_opacity=0.6)
    layouts = {
        0: [("crate", 640, 350), ("concrete_block", 300, 200), ("concrete_block", 900, 540), ("tire_stack", 1100, 160),
            ("barrel", 260, 600)],
        1: [("jump_ramp", 560, 350), ("rock", 300, 250), ("rock", 1100, 560), ("crate", 1050, 200), ("barrel", 330, 560)],
        2: [("barrel", 660, 370), ("tire_stack", 350, 200), ("tire_stack", 970, 520), ("crate", 1000, 180)],
        3: [("concrete_block", 600, 200), ("concrete_block", 600, 540), ("tire_stack", 250, 360), ("tire_stack", 1070, 360),
            ("jump_ramp", 620, 350)],
        4: [("jump_ramp", 300, 200), ("jump_ramp", 940, 500), ("rock", 700, 400), ("crate", 200, 560), ("crate", 1100, 160)],
        5: [("crate", 450, 300), ("crate", 850, 400), ("barrel", 650, 200), ("barrel", 650, 560), ("concrete_block", 1000, 620)],
    }
    sizes = {"crate": (100, 100), "concrete_block": (200, 60), "tire_stack": (80, 80), "barrel": (60, 60),
             "jump_ramp": (160, 100)}
    fns = {"crate": world.ob_crate, "concrete_block": world.ob_concrete, "tire_stack": world.ob_tire_stack,
           "barrel": world.ob_barrel, "jump_ramp": world.ob_jump_ramp}
    for kind, x, y in layouts[layout]:
        if kind == "rock":
            import floors
            floors.rock(s, x, y, 50, x)
            continue
        w, h = sizes[kind]
        s.g(f"translate({x} {y}) scale(1.4)")
        fns[kind](s)
        s.end()
    placements = [(0, False, 250, 380, 10), (layout % 4, True, 1150, 420, 190), ((layout + 1) % 4, True, 1000, 250, 220)]
    for n, ai, x, y, rot in placements:
        s.g(f"translate({x} {y}) rotate({rot}) scale(1.6) translate(-70 -50)")
        mini_car(s, LITE_COLS[("ai" if ai else "car", n)])
        s.end()
    world.boundary(s, style)
    s.end()


THEMES = [("#4d515b", "#30333a", "#e9ebef"), ("#d39a5e", "#a86e3e", "#fff3dc"), ("#f4fbff", "#bcdcf5", "#e8352b")]
# The arena slides promise a layout, not a floor (the battle draws its floor at random): their floor is
# a neutral slate of no theme.
SLATE = ("#67707f", "#3a404c", "#eef1f6")
SLATE_BG = ("#6a7384", "#2b303a")
OBSTACLE_SIZES = {"crate": (100, 100), "concrete_block": (200, 60), "tire_stack": (80, 80), "barrel": (60, 60),
                  "jump_ramp": (160, 100)}


def arena_layouts():
    """Each arena level's layout from assets/data/arenas.json, in arena order, then the duel and the pit."""
    with open("assets/data/arenas.json") as f:
        arenas = json.load(f)
    names = [lvl["layout"] for lvl in arenas["levels"]] + ["duel", "pit"]
    return [arenas["layouts"][n] for n in names]


def layout_arena(s, style, layout, x0, y0, scale, floor_cols, n):
    """The 1400x800 arena of a real layout drawn small: floor, markings, its obstacles and ramps where
    the battle puts them (a little larger, to read), the wall ring and a few cars."""
    s.g(f"translate({fmt(float(x0))} {fmt(float(y0))}) scale({scale})")
    s.rect(0, 0, 1400, 800, fill=s.rad(700, 400, 800, [(0, floor_cols[0]), (1, floor_cols[1])]))
    mark = floor_cols[2]
    s.circle(700, 400, 140, fill="none", stroke=mark, stroke_width=10, stroke_opacity=0.5)
    s.line(700, 40, 700, 760, stroke=mark, stroke_width=10, stroke_opacity=0.5)
    fns = {"crate": world.ob_crate, "concrete_block": world.ob_concrete, "tire_stack": world.ob_tire_stack,
           "barrel": world.ob_barrel, "jump_ramp": world.ob_jump_ramp}
    placed = [("jump_ramp", r["position"], r["rotation"]) for r in layout["ramps"]]
    placed += [(o["type"], o["position"], o["rotation"]) for o in layout["obstacles"]]
    for kind, (x, y), rot in placed:
        w, h = OBSTACLE_SIZES[kind]
        cx, cy = 700 + 100 * x, 400 - 100 * y
        s.g(f"translate({fmt(float(cx))} {fmt(float(cy))}) rotate({fmt(float(-rot))}) scale(1.25) "
            f"translate({fmt(-w / 2)} {fmt(-h / 2)})")
        fns[kind](s)
        s.end()
    # The player and two opponents on their drive-in spots, facing as they arrive.
    starts = layout["startPoints"]
    placements = [(0, False, starts[0]), (n % 4, True, starts[1]), ((n + 1) % 4, True, starts[3])]
    for k, ai, start in placements:
        (x, y), rot = start["driveTo"], start["rotation"]
        s.g(f"translate({fmt(float(700 + 100 * x))} {fmt(float(400 - 100 * y))}) rotate({fmt(float(-rot))}) "
            f"scale(1.6) translate(-70 -50)")
        mini_car(s, LITE_COLS[("ai" if ai else "car", k)])
        s.end()
    world.boundary(s, style)
    s.end()


def thumb(s, i, layout):
    """Arena slide i: its own layout on the neutral floor, wall style (i + i // 3) % 3; from the fourth on
    an evening light."""
    a, b = SLATE_BG
    s.rect(0, 0, 480, 270, rx=16, fill=s.lin(0, 0, 480, 270, [(0, a), (1, b)]))
    layout_arena(s, (i + i // 3) % 3, layout, 20, 16, 0.314, SLATE, i)
    if i >= 3:
        s.rect(0, 0, 480, 270, rx=16, fill=s.rad(240, 135, 300, [(0, "#1a1450", 0.0), (0.7, "#1a1450", 0.12),
                                                               (1, "#1a1450", 0.45)]))
    s.rect(2, 2, 476, 266, rx=16, fill="none", stroke=INK, stroke_width=4)
    s.rect(8, 8, 464, 254, rx=12, fill="none", stroke="#ffffff", stroke_width=2, stroke_opacity=0.4)


def mode_arena(s):
    s.rect(0, 0, 600, 400, fill=s.vgrad(0, 400, [(0, "#3a5fd0"), (1, "#16235e")]))
    mini_arena(s, 0, 0, 20, 50, 0.4, THEMES[0])
    world.fx_hit_spark  # noqa
    s.g("translate(330 150)")
    world.fx_hit_spark(s)
    s.end()
    s.rect(2, 2, 596, 396, rx=20, fill="none", stroke=INK, stroke_width=4)


def mode_challenge(s):
    s.rect(0, 0, 600, 400, fill=s.lin(0, 0, 300, 400, [(0, "#ff6a4a"), (1, "#a3101a")]))
    s.poly([(340, 0), (600, 0), (600, 400), (260, 400)], fill=s.lin(600, 0, 300, 400, [(0, "#5aa8ff"), (1, "#0f2f9a")]))
    ui.sunburst(s, 300, 200, 16, 500, "#ffffff", 0.1)
    car_group(s, 0, False, 2, "translate(150 210) rotate(8) scale(1.8) translate(-70 -50)")
    car_group(s, 0, True, 2, "translate(450 190) rotate(188) scale(1.8) translate(-70 -50)")
    s.path(rounded_poly(star_pts(300, 200, 70, 38, 12, -90), 3), fill=s.rad(300, 200, 70, [(0, "#ffffff"), (0.5, "#ffe14a"),
                                                                                        (1, "#ff8a1a")]),
           stroke=INK, stroke_width=5)
    # "VS" drawn as strokes
    s.polyline([(262, 178), (278, 222), (294, 178)], fill="none", stroke=INK, stroke_width=13, stroke_linejoin="round",
               stroke_linecap="round")
    s.path("M336 182 Q322 174 312 182 Q304 192 318 198 Q334 204 326 216 Q316 226 302 216", fill="none", stroke=INK,
           stroke_width=12, stroke_linecap="round", stroke_linejoin="round")
    s.polyline([(262, 178), (278, 222), (294, 178)], fill="none", stroke="#ffffff", stroke_width=6,
               stroke_linejoin="round", stroke_linecap="round")
    s.path("M336 182 Q322 174 312 182 Q304 192 318 198 Q334 204 326 216 Q316 226 302 216", fill="none",
           stroke="#ffffff", stroke_width=5.5, stroke_linecap="round", stroke_linejoin="round")
    s.rect(2, 2, 596, 396, rx=20, fill="none", stroke=INK, stroke_width=4)


def trophy(s, cx, cy, k, metal):
    light, mid, dark = metal
    g = s.vgrad(cy - 60 * k, cy + 60 * k, [(0, light), (0.5, mid), (1, dark)])
    s.path(f"M{P(cx - 30 * k)} {P(cy - 40 * k)} Q{P(cx - 62 * k)} {P(cy - 40 * k)} {P(cx - 56 * k)} {P(cy - 14 * k)} "
           f"Q{P(cx - 50 * k)} {P(cy + 4 * k)} {P(cx - 24 * k)} {P(cy + 4 * k)}", fill="none", stroke=INK,
           stroke_width=14 * k, stroke_linecap="round")
    s.path(f"M{P(cx + 30 * k)} {P(cy - 40 * k)} Q{P(cx + 62 * k)} {P(cy - 40 * k)} {P(cx + 56 * k)} {P(cy - 14 * k)} "
           f"Q{P(cx + 50 * k)} {P(cy + 4 * k)} {P(cx + 24 * k)} {P(cy + 4 * k)}", fill="none", stroke=INK,
           stroke_width=14 * k, stroke_linecap="round")
    for sgn in (-1, 1):
        s.path(f"M{P(cx + sgn * 30 * k)} {P(cy - 40 * k)} Q{P(cx + sgn * 62 * k)} {P(cy - 40 * k)} {P(cx + sgn * 56 * k)} "
               f"{P(cy - 14 * k)} Q{P(cx + sgn * 50 * k)} {P(cy + 4 * k)} {P(cx + sgn * 24 * k)} {P(cy + 4 * k)}",
               fill="none", stroke=mid, stroke_width=7 * k, stroke_linecap="round")
    s.path(f"M{P(cx - 40 * k)} {P(cy - 52 * k)} H{P(cx + 40 * k)} Q{P(cx + 40 * k)} {P(cy + 14 * k)} {P(cx)} {P(cy + 22 * k)} "
           f"Q{P(cx - 40 * k)} {P(cy + 14 * k)} {P(cx - 40 * k)} {P(cy - 52 * k)} Z", fill=g, stroke=INK,
           stroke_width=4 * k)
    s.ellipse(cx, cy - 52 * k, 40 * k, 8 * k, fill=dark, stroke=INK, stroke_width=3 * k)
    s.rect(cx - 8 * k, cy + 20 * k, 16 * k, 18 * k, fill=mid, stroke=INK, stroke_width=3 * k)
    s.rect(cx - 30 * k, cy + 36 * k, 60 * k, 20 * k, rx=5 * k, fill=g, stroke=INK, stroke_width=4 * k)
    s.path(f"M{P(cx - 26 * k)} {P(cy - 40 * k)} Q{P(cx - 26 * k)} {P(cy)} {P(cx - 8 * k)} {P(cy + 10 * k)}", fill="none",
           stroke="#ffffff", stroke_width=5 * k, stroke_linecap="round", stroke_opacity=0.6)
    s.poly(star_pts(cx, cy - 18 * k, 14 * k, 6 * k), fill=light, stroke=INK, stroke_width=2 * k)


METALS = {
    "bronze": ("#ffc58a", "#cd7f32", "#7a4414"),
    "silver": ("#ffffff", "#b9c3d0", "#6b7686"),
    "gold": ("#fff4a8", "#ffc61a", "#b07800"),
}


def mode_tournament(s):
    s.rect(0, 0, 600, 400, fill=s.rad(300, 200, 420, [(0, "#9b6aff"), (0.5, "#5a2fd0"), (1, "#1c0f5a")]))
    ui.sunburst(s, 300, 200, 20, 600, "#ffffff", 0.09)
    # bracket lines
    d = []
    for side in (-1, 1):
        x0 = 300 + side * 260
        x1 = 300 + side * 200
        x2 = 300 + side * 150
        for y in (70, 150, 250, 330):
            d.append(f"M{x0} {y} H{x1}")
        for ya, yb in ((70, 150), (250, 330)):
            d.append(f"M{x1} {ya} V{yb} M{x1} {(ya + yb) // 2} H{x2}")
        d.append(f"M{x2} 110 V290 M{x2} 200 H{300 + side * 110}")
    s.path(" ".join(d), fill="none", stroke=INK, stroke_width=12, stroke_linecap="round", stroke_linejoin="round")
    s.path(" ".join(d), fill="none", stroke="#ffe14a", stroke_width=6, stroke_linecap="round", stroke_linejoin="round")
    for side in (-1, 1):
        for y in (70, 150, 250, 330):
            s.circle(300 + side * 262, y, 14, fill="#ffffff", stroke=INK, stroke_width=4)
    s.circle(300, 200, 110, fill=s.rad(300, 200, 110, [(0, "#fff6b0", 0.8), (1, "#fff6b0", 0)]))
    trophy(s, 300, 200, 1.6, METALS["gold"])
    ui.confetti(s, 48, 12, (0, 0, 600, 400))
    s.rect(2, 2, 596, 396, rx=20, fill="none", stroke=INK, stroke_width=4)


def mode_survival(s):
    s.rect(0, 0, 600, 400, fill=s.rad(300, 200, 420, [(0, "#5a2a2a"), (0.6, "#2a1418"), (1, "#0c0608")]))
    # hazard ring around the player
    s.circle(300, 200, 150, fill="none", stroke="#ffc21a", stroke_width=18)
    d = []
    for i in range(36):
        a1, a2 = math.radians(i * 10), math.radians(i * 10 + 5)
        p = lambda a, r: (300 + r * math.cos(a), 200 + r * math.sin(a))
        q = [p(a1, 141), p(a2, 141), p(a2 + 0.05, 159), p(a1 + 0.05, 159)]
        d.append("M" + " L".join(f"{P(x)} {P(y)}" for x, y in q) + " Z")
    s.path(" ".join(d), fill="#1b1c22")
    s.circle(300, 200, 150, fill="none", stroke=INK, stroke_width=3)
    s.circle(300, 200, 120, fill=s.rad(300, 200, 120, [(0, "#ff5a3a", 0.4), (1, "#ff5a3a", 0)]))
    for k, (x, y, rot) in enumerate(((95, 95, 25), (510, 120, 160), (470, 330, 215))):
        car_group(s, k % 4, True, 1, f"translate({x} {y}) rotate({rot}) scale(1.3) translate(-70 -50)")
    car_group(s, 4, False, 3, "translate(300 200) rotate(-20) scale(1.7) translate(-70 -50)")
    s.rect(2, 2, 596, 396, rx=20, fill="none", stroke=INK, stroke_width=4)


def header(s, metal, n):
    light, mid, dark = METALS[metal]
    # rays behind everything, peeking out above and below the banner
    ui.sunburst(s, 400, 100, 16, 110, "#ffffff", 0.22)
    # folded ribbon ends behind the banner
    for sgn in (-1, 1):
        m = lambda x: 400 + sgn * (x - 400)
        s.poly([(m(150), 70), (m(30), 70), (m(60), 112), (m(30), 154), (m(150), 154)], fill=dark, stroke=INK,
               stroke_width=4, stroke_linejoin="round")
        s.poly([(m(110), 154), (m(150), 154), (m(150), 170)], fill=darken(dark, 0.4), stroke=INK, stroke_width=3,
               stroke_linejoin="round")
    s.rect(110, 54, 580, 100, rx=20, fill=s.vgrad(54, 154, [(0, light), (0.45, mid), (1, dark)]), stroke=INK,
           stroke_width=5)
    s.rect(126, 62, 548, 26, rx=13, fill="#ffffff", fill_opacity=0.3)
    s.line(130, 140, 670, 140, stroke=darken(dark, 0.3), stroke_width=3, stroke_opacity=0.6)
    s.circle(400, 100, 100, fill=s.rad(400, 100, 100, [(0, "#ffffff", 0.75), (1, "#ffffff", 0)]))
    # laurel wreath round the cup
    for sgn in (-1, 1):
        for i in range(7):
            a = math.radians(100 + i * 20)
            x = 400 + sgn * 78 * math.cos(a)
            y = 104 + 78 * math.sin(a)
            ang = math.degrees(a) + 90
            if sgn > 0:
                ang = 180 - ang
            s.ellipse(x, y, 16, 7.5, fill=s.vgrad(y - 7, y + 7, [(0, "#8ee274"), (1, "#2f8a3a")]), stroke=INK,
                      stroke_width=2.2, transform=f"rotate({fmt(float(ang))} {fmt(x)} {fmt(y)})")
    trophy(s, 400, 98, 1.45, METALS[metal])
    for k in range(n):
        off = (k - (n - 1) / 2) * 48
        for xx in (250 + off, 550 + off):
            s.path(rounded_poly(star_pts(xx, 102, 20, 9), 2), fill="#ffffff", stroke=INK, stroke_width=3.5)


# flags ------------------------------------------------------------------------------------------

def stripes_h(s, cols, weights=None):
    weights = weights or [1] * len(cols)
    tot = sum(weights)
    y = 0
    for c, w in zip(cols, weights):
        h = 80 * w / tot
        s.rect(0, y, 120, h + 0.5, fill=c)
        y += h


def stripes_v(s, cols, weights=None):
    weights = weights or [1] * len(cols)
    tot = sum(weights)
    x = 0
    for c, w in zip(cols, weights):
        ww = 120 * w / tot
        s.rect(x, 0, ww + 0.5, 80, fill=c)
        x += ww


def star(s, cx, cy, r, col, rot=-90):
    s.poly(star_pts(cx, cy, r, r * 0.4, 5, rot), fill=col)


def union_jack(s, w, h):
    s.rect(0, 0, w, h, fill="#1f3f9a")
    k = w / 120
    s.line(0, 0, w, h, stroke="#ffffff", stroke_width=16 * k)
    s.line(w, 0, 0, h, stroke="#ffffff", stroke_width=16 * k)
    s.line(0, 0, w, h, stroke="#d6212a", stroke_width=5 * k)
    s.line(w, 0, 0, h, stroke="#d6212a", stroke_width=5 * k)
    s.rect(w / 2 - 13 * k, 0, 26 * k, h, fill="#ffffff")
    s.rect(0, h / 2 - 13 * k, w, 26 * k, fill="#ffffff")
    s.rect(w / 2 - 7 * k, 0, 14 * k, h, fill="#d6212a")
    s.rect(0, h / 2 - 7 * k, w, 14 * k, fill="#d6212a")


def nordic(s, bg, cross, inner=None):
    s.rect(0, 0, 120, 80, fill=bg)
    s.rect(32, 0, 18, 80, fill=cross)
    s.rect(0, 31, 120, 18, fill=cross)
    if inner:
        s.rect(36, 0, 10, 80, fill=inner)
        s.rect(0, 35, 120, 10, fill=inner)


def maple(cx, cy, k):
    pts = [(0, -30), (5, -20), (11, -23), (9, -8), (20, -17), (18, -11), (27, -12), (22, -3), (26, 0), (12, 8), (14, 14),
           (2, 12), (2, 26), (-2, 26), (-2, 12), (-14, 14), (-12, 8), (-26, 0), (-22, -3), (-27, -12), (-18, -11), (-20, -17),
           (-9, -8), (-11, -23), (-5, -20)]
    return [(cx + x * k, cy + y * k) for x, y in pts]


def flag_draw(s, key):
    R, W_, B = "#d6212a", "#ffffff", "#1f3f9a"
    if key == "world":
        s.rect(0, 0, 120, 80, fill=s.vgrad(0, 80, [(0, "#3a8cff"), (1, "#1f4fb8")]))
        s.circle(60, 40, 28, fill="#5ad1ff", stroke="#ffffff", stroke_width=3)
        s.path("M44 26 Q52 20 58 26 Q60 34 52 36 Q48 44 42 40 Q38 32 44 26 Z M64 30 Q72 24 80 32 Q82 42 74 48 "
               "Q70 56 64 52 Q62 44 66 40 Q60 36 64 30 Z", fill="#4ccf5a")
        s.ellipse(60, 40, 12, 28, fill="none", stroke="#ffffff", stroke_width=2, stroke_opacity=0.7)
        s.line(32, 40, 88, 40, stroke="#ffffff", stroke_width=2, stroke_opacity=0.7)
    elif key == "united_states":
        for i in range(13):
            s.rect(0, i * 80 / 13, 120, 80 / 13 + 0.3, fill=R if i % 2 == 0 else W_)
        s.rect(0, 0, 52, 80 * 7 / 13, fill="#1f3a7a")
        d = []
        for r in range(9):
            for c in range(6 if r % 2 == 0 else 5):
                x = 4.5 + c * 8.5 + (4.25 if r % 2 else 0)
                y = 3.5 + r * 4.6
                d.append("M" + " L".join(f"{P(px)} {P(py)}" for px, py in star_pts(x, y, 2, 0.8)) + " Z")
        s.path(" ".join(d), fill=W_)
    elif key == "united_kingdom":
        union_jack(s, 120, 80)
    elif key == "france":
        stripes_v(s, ["#1f3f9a", W_, "#e8323a"])
    elif key == "germany":
        stripes_h(s, ["#1b1c22", "#dd1f26", "#ffce00"])
    elif key == "italy":
        stripes_v(s, ["#1f9a46", W_, "#d6212a"])
    elif key == "spain":
        stripes_h(s, ["#c8102e", "#ffc400", "#c8102e"], [1, 2, 1])
        s.rect(26, 30, 14, 18, rx=3, fill="#c8102e", stroke="#a86d00", stroke_width=2)
        s.rect(24, 26, 18, 5, rx=2, fill="#a86d00")
    elif key == "japan":
        s.rect(0, 0, 120, 80, fill=W_)
        s.circle(60, 40, 24, fill="#bc002d")
    elif key == "brazil":
        s.rect(0, 0, 120, 80, fill="#1f9a46")
        s.poly([(60, 8), (112, 40), (60, 72), (8, 40)], fill="#ffdf00")
        s.circle(60, 40, 18, fill="#1f3f9a")
        s.path("M43 36 Q60 30 77 44", fill="none", stroke=W_, stroke_width=3.5)
    elif key == "canada":
        stripes_v(s, [R, W_, R], [1, 2, 1])
        s.poly(maple(60, 40, 1.0), fill=R)
    elif key == "india":
        stripes_h(s, ["#ff9933", W_, "#138808"])
        s.circle(60, 40, 10, fill="none", stroke="#000080", stroke_width=2)
        for i in range(12):
            a = math.radians(i * 30)
            s.line(60, 40, 60 + 10 * math.cos(a), 40 + 10 * math.sin(a), stroke="#000080", stroke_width=1)
    elif key == "china":
        s.rect(0, 0, 120, 80, fill="#de2910")
        star(s, 22, 22, 12, "#ffde00")
        for x, y, a in ((42, 9, -60), (48, 17, -80), (48, 28, -100), (42, 36, -120)):
            star(s, x, y, 4, "#ffde00", a)
    elif key == "russia":
        stripes_h(s, [W_, "#1f3f9a", R])
    elif key == "mexico":
        stripes_v(s, ["#006847", W_, "#ce1126"])
        s.circle(60, 40, 10, fill="#8a5a2a")
        s.path("M52 46 Q60 54 68 46", fill="none", stroke="#006847", stroke_width=3)
    elif key == "south_korea":
        s.rect(0, 0, 120, 80, fill=W_)
        s.circle(60, 40, 18, fill="#0047a0")
        s.path("M42 40 A18 18 0 0 1 78 40 A9 9 0 0 1 60 40 A9 9 0 0 0 42 40 Z", fill="#cd2e3a")
        for x, y, a in ((24, 18, 33), (96, 18, -33), (24, 62, -33), (96, 62, 33)):
            s.g(f"rotate({a} {x} {y})")
            for k in (-6, 0, 6):
                s.rect(x - 10, y + k - 2, 20, 4, fill="#1b1c22")
            s.end()
    elif key == "australia":
        s.rect(0, 0, 120, 80, fill="#00247d")
        s.g("scale(0.5)")
        union_jack(s, 120, 80)
        s.end()
        star(s, 30, 62, 9, W_)
        for x, y, r in ((90, 14, 5), (76, 36, 5), (104, 32, 5), (90, 66, 5.5), (96, 46, 3)):
            star(s, x, y, r, W_)
    elif key == "netherlands":
        stripes_h(s, ["#ae1c28", W_, "#21468b"])
    elif key == "sweden":
        nordic(s, "#006aa7", "#fecc00")
    elif key == "norway":
        nordic(s, "#ba0c2f", W_, "#00205b")
    elif key == "denmark":
        nordic(s, "#c8102e", W_)
    elif key == "finland":
        nordic(s, W_, "#002f6c")
    elif key == "poland":
        stripes_h(s, [W_, "#dc143c"])
    elif key == "turkey":
        s.rect(0, 0, 120, 80, fill="#e30a17")
        s.circle(46, 40, 20, fill=W_)
        s.circle(51, 40, 16, fill="#e30a17")
        star(s, 72, 40, 9, W_, 0)
    elif key == "argentina":
        stripes_h(s, ["#74acdf", W_, "#74acdf"])
        s.poly(star_pts(60, 40, 11, 7, 16, -90), fill="#f6b40e")
        s.circle(60, 40, 6, fill="#f6b40e", stroke="#85340a", stroke_width=1)
    elif key == "south_africa":
        s.rect(0, 0, 120, 40, fill="#e03c31")
        s.rect(0, 40, 120, 40, fill="#001489")
        s.poly([(0, 0), (30, 0), (66, 30), (120, 30), (120, 50), (66, 50), (30, 80), (0, 80)], fill=W_)
        s.poly([(0, 6), (22, 6), (60, 35), (120, 35), (120, 45), (60, 45), (22, 74), (0, 74)], fill="#007749")
        s.poly([(0, 14), (34, 40), (0, 66)], fill="#ffb81c")
        s.poly([(0, 20), (26, 40), (0, 60)], fill="#1b1c22")
    elif key == "nigeria":
        stripes_v(s, ["#008751", W_, "#008751"])
    elif key == "egypt":
        stripes_h(s, ["#ce1126", W_, "#1b1c22"])
        s.path("M54 34 Q60 28 66 34 L64 46 H56 Z", fill="#c09300")
    elif key == "indonesia":
        stripes_h(s, ["#ce1126", W_])
    elif key == "ukraine":
        stripes_h(s, ["#0057b7", "#ffd700"])
    elif key == "portugal":
        stripes_v(s, ["#006600", "#ff0000"], [2, 3])
        s.circle(48, 40, 15, fill="none", stroke="#ffcc00", stroke_width=4)
        s.rect(41, 31, 14, 18, rx=4, fill=W_, stroke="#ff0000", stroke_width=3)
    elif key == "belgium":
        stripes_v(s, ["#1b1c22", "#fdda24", "#ef3340"])
    elif key == "ireland":
        stripes_v(s, ["#169b62", W_, "#ff883e"])
    elif key == "switzerland":
        s.rect(0, 0, 120, 80, fill="#da291c")
        s.rect(52, 18, 16, 44, fill=W_)
        s.rect(38, 32, 44, 16, fill=W_)
    elif key == "greece":
        for i in range(9):
            s.rect(0, i * 80 / 9, 120, 80 / 9 + 0.3, fill="#0d5eaf" if i % 2 == 0 else W_)
        s.rect(0, 0, 44, 44.5, fill="#0d5eaf")
        s.rect(17.5, 0, 9, 44.5, fill=W_)
        s.rect(0, 17.8, 44, 9, fill=W_)
    elif key == "vietnam":
        s.rect(0, 0, 120, 80, fill="#da251d")
        star(s, 60, 41, 22, "#ffcd00")
    elif key == "new_zealand":
        s.rect(0, 0, 120, 80, fill="#00247d")
        s.g("scale(0.5)")
        union_jack(s, 120, 80)
        s.end()
        for x, y, r in ((92, 16, 5.5), (80, 38, 5), (102, 34, 4.5), (92, 64, 6)):
            s.poly(star_pts(x, y, r + 1.5, (r + 1.5) * 0.4), fill=W_)
            star(s, x, y, r, "#cc142b")
    # gloss and outline shared by every flag
    s.rect(0, 0, 120, 40, fill=s.vgrad(0, 40, [(0, "#ffffff", 0.28), (1, "#ffffff", 0)]))
    s.rect(1.5, 1.5, 117, 77, fill="none", stroke=INK, stroke_width=3)


FLAGS = [("World", "world"), ("Argentina", "argentina"), ("Australia", "australia"), ("Belgium", "belgium"),
         ("Brazil", "brazil"), ("Canada", "canada"), ("China", "china"), ("Denmark", "denmark"), ("Egypt", "egypt"),
         ("Finland", "finland"), ("France", "france"), ("Germany", "germany"), ("Greece", "greece"),
         ("India", "india"), ("Indonesia", "indonesia"), ("Ireland", "ireland"), ("Italy", "italy"),
         ("Japan", "japan"), ("Mexico", "mexico"), ("Netherlands", "netherlands"), ("New Zealand", "new_zealand"),
         ("Nigeria", "nigeria"), ("Norway", "norway"), ("Poland", "poland"), ("Portugal", "portugal"),
         ("Russia", "russia"), ("South Africa", "south_africa"), ("South Korea", "south_korea"), ("Spain", "spain"),
         ("Sweden", "sweden"), ("Switzerland", "switzerland"), ("Turkey", "turkey"), ("Ukraine", "ukraine"),
         ("United Kingdom", "united_kingdom"), ("United States", "united_states"), ("Vietnam", "vietnam")]


def main():
    for n in range(5):
        s = Svg(400, 300)
        portrait(s, n, False)
        s.save(f"{S}/portraits/car{n}.svg")
    for n in range(4):
        s = Svg(400, 300)
        portrait(s, n, True)
        s.save(f"{S}/portraits/ai{n}.svg")
    for i, layout in enumerate(arena_layouts()[:6]):
        s = Svg(480, 270)
        thumb(s, i, layout)
        s.save(f"{S}/thumbs/arena_{i}.svg")
    for name, fn in (("arena", mode_arena), ("challenge", mode_challenge), ("tournament", mode_tournament),
                     ("survival", mode_survival)):
        s = Svg(600, 400)
        fn(s)
        s.save(f"{S}/modes/{name}.svg")
    for i, metal in enumerate(("bronze", "silver", "gold")):
        s = Svg(800, 200)
        header(s, metal, i + 1)
        s.save(f"{S}/tournaments/header_{i}.svg")
    entries = []
    for name, key in FLAGS:
        s = Svg(120, 80)
        flag_draw(s, key)
        s.save(f"{S}/flags/{key}.svg")
        entries.append({"name": name, "sprite": f"{S}/flags/{key}.svg"})
    with open("assets/data/flags.json", "w") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(e) for e in entries) + "\n]\n")


if __name__ == "__main__":
    main()
