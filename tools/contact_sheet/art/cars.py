"""Player cars, their shared upgrade parts, AI cars and car effects.
All car pieces share one 140x100 canvas: car centred at (70,50), front towards +x."""
from svg import Svg, INK, rounded_poly, lighten, darken, mix, star_pts, fmt, circle_path
import math

OUT = "assets/sprites"

GLASS = [(0, "#6f9ad6"), (0.45, "#2d4a7c"), (1, "#16223d")]
STEEL = [(0, "#f2f4f8"), (0.35, "#c3c9d3"), (0.7, "#8a93a1"), (1, "#5b6370")]
DARKSTEEL = [(0, "#8a919c"), (0.4, "#5a616d"), (1, "#2e333c")]
CHROME = [(0, "#ffffff"), (0.25, "#c8d2de"), (0.5, "#7d8898"), (0.7, "#e9eef5"), (1, "#8d97a6")]
GOLD = [(0, "#fff4b0"), (0.35, "#ffd23f"), (0.75, "#d99a00"), (1, "#9c6a00")]
FRONT_WX, REAR_WX = 98, 40


def mirror(half):
    """Top-half outline (rear to front) -> full closed outline, symmetric about y=50."""
    return half + [(x, 100 - y) for x, y in reversed(half)]


def inset(pts, d, cx=70, cy=50):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    w = max(xs) - min(xs)
    h = max(ys) - min(ys)
    sx, sy = (w - 2 * d) / w, (h - 2 * d) / h
    return [(cx + (x - cx) * sx, cy + (y - cy) * sy) for x, y in pts]


def body_shell(s, pts, col, r=8, sw=3):
    base, dark, light = col
    top = min(p[1] for p in pts)
    bot = max(p[1] for p in pts)
    s.path(rounded_poly(pts, r), fill=dark, stroke=INK, stroke_width=sw, stroke_linejoin="round")
    ip = inset(pts, 4.5)
    s.path(rounded_poly(ip, max(2, r - 3)),
           fill=s.vgrad(top, bot, [(0, base), (0.22, base), (0.42, light), (0.58, light), (0.8, base), (1, dark)]))
    # soft specular along the upper flank
    hp = [(x, y) for x, y in inset(pts, 9)]
    s.path(rounded_poly(hp, max(2, r - 5)), fill="none", stroke="#ffffff", stroke_width=1.5, stroke_opacity=0.35)


def glass(s, x1, x2, y1, y2, r=6):
    s.rect(x1, y1, x2 - x1, y2 - y1, rx=r, fill=s.lin(x2, y1, x1, y2, GLASS), stroke=INK, stroke_width=2)


def streak(s, pts, op=0.55):
    s.poly(pts, fill="#ffffff", fill_opacity=op)


def headlights(s, x, y, w=7, h=7, col="#fff6c2"):
    for yy in (y, 100 - y - h):
        s.rect(x, yy, w, h, rx=2.5, fill=col, stroke=INK, stroke_width=1.5)
        s.rect(x + 1.5, yy + 1.5, w * 0.45, h * 0.4, rx=1, fill="#ffffff", fill_opacity=0.9)


def taillights(s, x, y, w=5, h=8, col="#ff3344"):
    for yy in (y, 100 - y - h):
        s.rect(x, yy, w, h, rx=2, fill=col, stroke=INK, stroke_width=1.5)


def mirrors(s, x, y, col):
    for yy, dy in ((y, -1), (100 - y, 1)):
        s.ellipse(x, yy, 4.5, 3, fill=col, stroke=INK, stroke_width=1.5)


def door_lines(s, xs, y1, y2):
    for x in xs:
        s.line(x, y1, x, y1 + 7, stroke=INK, stroke_width=1.2, stroke_opacity=0.45)
        s.line(x, y2, x, y2 - 7, stroke=INK, stroke_width=1.2, stroke_opacity=0.45)


def cabin(s, gx1, gx2, gy1, gy2, rx1, rx2, ry1, ry2, roof_fill, gr=9, rr=6):
    """Glass house then roof on top; windshield and rear window are the glass left visible."""
    glass(s, gx1, gx2, gy1, gy2, gr)
    # side windows darker strips are implied by the glass under the roof edges
    s.rect(rx1, ry1, rx2 - rx1, ry2 - ry1, rx=rr, fill=roof_fill, stroke=INK, stroke_width=2)
    # windshield streaks
    streak(s, [(rx2 + 2.5, ry1 + 3), (rx2 + 5.5, ry1 + 1), (gx2 - 2, ry2 - 10), (gx2 - 5, ry2 - 7)], 0.5)
    streak(s, [(gx1 + 1.5, ry1 + 4), (gx1 + 3.5, ry1 + 3), (rx1 - 1.5, ry1 + 14), (rx1 - 3.5, ry1 + 15)], 0.35)


# ---------------------------------------------------------------------------------------------
# player car bodies

def body0(s):
    """Small red compact: round, friendly, white roof and a racing roundel."""
    col = ("#e8352b", "#9e1c16", "#ff8466")
    pts = mirror([(17, 33), (21, 23), (33, 20), (104, 20), (117, 23), (123, 31)])
    body_shell(s, pts, col, r=11)
    mirrors(s, 80, 18.5, col[0])
    taillights(s, 16.5, 27, 5, 9)
    headlights(s, 112, 25, 8, 8)
    door_lines(s, [50, 70], 22, 78)
    cabin(s, 40, 86, 26, 74, 46, 76, 29, 71, s.vgrad(29, 71, [(0, "#e9ecf2"), (0.5, "#ffffff"), (1, "#c9ced8")]))
    # roof roundel
    s.circle(61, 50, 11, fill=col[0], stroke=INK, stroke_width=2)
    s.poly(star_pts(61, 50, 8, 3.4, 5, -90 + 90), fill="#ffffff")
    # trunk hatch seam and bonnet seams either side of the engine bay
    s.path("M37 28 Q33 50 37 72", fill="none", stroke=INK, stroke_width=1.3, stroke_opacity=0.5)
    s.line(88, 31, 112, 31, stroke=INK, stroke_width=1.2, stroke_opacity=0.35)
    s.line(88, 69, 112, 69, stroke=INK, stroke_width=1.2, stroke_opacity=0.35)


def body1(s):
    """Blue muscle car: long hood, wide rear haunches, twin stripes, ducktail spoiler."""
    col = ("#2f6cf0", "#17389a", "#78a8ff")
    pts = mirror([(15, 30), (18, 20), (28, 16.5), (52, 17.5), (62, 21.5), (90, 21), (106, 19), (119, 21), (124, 28)])
    body_shell(s, pts, col, r=7)
    mirrors(s, 76, 20, col[0])
    taillights(s, 15.5, 24, 4.5, 14, "#ff2a3c")
    headlights(s, 115, 24, 7, 9)
    # stripes on the body (hood runs under the engine)
    for y in (42, 53):
        s.rect(14, y, 112, 5, fill="#ffffff", fill_opacity=0.95)
    cabin(s, 36, 82, 24, 76, 42, 71, 27, 73, s.vgrad(27, 73, [(0, col[1]), (0.45, col[0]), (1, col[1])]), gr=8, rr=5)
    for y in (42, 53):
        s.rect(42, y, 29, 5, fill="#ffffff")
    # ducktail spoiler
    s.rect(15, 22, 7, 56, rx=3, fill=s.hgrad(15, 22, [(0, "#0e1f57"), (1, col[0])]), stroke=INK, stroke_width=2)
    # side exhausts
    for y in (17.5, 82.5):
        s.rect(24, y - 2.5, 16, 5, rx=2.5, fill=s.vgrad(y - 2.5, y + 2.5, CHROME), stroke=INK, stroke_width=1.3)


def body2(s):
    """Green off-roader: boxy, fender flares, roof rack with a spare tyre and a light bar."""
    col = ("#3fb146", "#1f6e28", "#8ee274")
    pts = mirror([(14, 24), (17, 18.5), (119, 18.5), (125, 24)])
    body_shell(s, pts, col, r=5)
    mirrors(s, 78, 17, "#3a3f47")
    taillights(s, 14.5, 22, 5, 8, "#ff3a30")
    headlights(s, 113, 22, 8, 9, "#fffbe0")
    # fender flares
    for x in (REAR_WX, FRONT_WX):
        for yy in (17, 77):
            s.rect(x - 17, yy, 34, 6, rx=3, fill=s.vgrad(yy, yy + 6, DARKSTEEL), stroke=INK, stroke_width=2)
    cabin(s, 30, 86, 23, 77, 34, 78, 26, 74, s.vgrad(26, 74, [(0, col[1]), (0.5, col[0]), (1, col[1])]), gr=5, rr=4)
    # roof rack: rails and cross bars
    s.rect(37, 29, 38, 42, rx=3, fill="none", stroke="#2b2f36", stroke_width=3)
    for x in (47, 57, 67):
        s.line(x, 29, x, 71, stroke="#2b2f36", stroke_width=2.2)
    # spare tyre lying on the rack
    s.circle(52, 50, 13, fill="#2a2b33", stroke=INK, stroke_width=2)
    s.circle(52, 50, 7.5, fill=s.rad(50, 48, 8, STEEL), stroke=INK, stroke_width=1.5)
    s.circle(52, 50, 2.5, fill="#4a505a")
    # light bar at the front of the roof
    s.rect(73, 30, 6, 40, rx=2.5, fill="#2b2f36", stroke=INK, stroke_width=1.5)
    for y in (34, 42, 50, 58, 66):
        s.circle(76, y, 2.6, fill="#fff7c4", stroke=INK, stroke_width=0.8)
    # hood vents either side of the engine bay
    for y in (27, 69):
        for i in range(3):
            s.line(90 + i * 6, y, 94 + i * 6, y + 4, stroke=INK, stroke_width=1.5, stroke_opacity=0.5)


def body3(s):
    """Yellow wedge supercar: narrow nose, wide hips, bubble canopy, rear wing."""
    col = ("#ffc61a", "#c98400", "#fff08a")
    pts = mirror([(16, 24), (19, 16.5), (34, 15), (58, 18), (96, 24.5), (118, 28), (124, 33)])
    body_shell(s, pts, col, r=7)
    taillights(s, 16, 22, 4, 14, "#ff2d2d")
    # black side intakes
    for sgn in (1, -1):
        yy = lambda y: y if sgn > 0 else 100 - y
        s.poly([(40, yy(22)), (60, yy(22.5)), (70, yy(29)), (46, yy(29))], fill="#1a1b22", stroke=INK, stroke_width=1.5)
    # nose stripe
    s.poly([(84, 47), (124, 47.5), (124, 52.5), (84, 53)], fill="#1a1b22", fill_opacity=0.85)
    # canopy: one glass teardrop with a thin body-coloured spine
    can = mirror([(40, 41), (47, 32), (70, 30.5), (88, 38)])
    s.path(rounded_poly(can, 10), fill=s.lin(88, 30, 40, 70, GLASS), stroke=INK, stroke_width=2)
    s.rect(44, 48.5, 30, 3, rx=1.5, fill=col[1])
    streak(s, [(72, 34), (78, 35), (85, 46), (80, 45)], 0.6)
    streak(s, [(50, 35), (60, 34), (58, 37), (49, 38)], 0.35)
    # engine-cover louvres and wing
    for i in range(4):
        s.rect(28 + i * 4, 36, 2, 28, rx=1, fill="#1a1b22", fill_opacity=0.75)
    s.rect(19, 14, 7, 72, rx=2.5, fill=s.hgrad(19, 26, [(0, "#1a1b22"), (1, "#3b3d48")]), stroke=INK, stroke_width=2)
    for y in (14, 80):
        s.rect(17, y, 11, 6, rx=2, fill="#1a1b22", stroke=INK, stroke_width=1.5)
    headlights(s, 114, 30, 7, 6, "#fffbe6")
    mirrors(s, 72, 20, col[0])


def body4(s):
    """Black armoured truck: plated, riveted, slit windows, hazard-striped cargo box."""
    col = ("#59606d", "#262a31", "#929bab")
    pts = mirror([(14, 26), (20, 17.5), (116, 17.5), (125, 25)])
    body_shell(s, pts, col, r=3)
    taillights(s, 14.5, 24, 4, 8, "#ff6a1a")
    headlights(s, 113, 21, 8, 6, "#fff0c0")
    # cargo box with ribs
    s.rect(20, 24, 38, 52, rx=3, fill=s.vgrad(24, 76, [(0, "#22252b"), (0.5, "#4a505a"), (1, "#22252b")]),
           stroke=INK, stroke_width=2)
    for x in range(24, 56, 5):
        s.line(x, 26, x, 74, stroke="#1a1c21", stroke_width=1.6)
    # hazard stripes across the back of the box
    s.rect(20, 24, 8, 52, fill="#ff8a1f", stroke=INK, stroke_width=1.5)
    for y in range(24, 76, 8):
        s.poly([(20, y + 4), (28, y), (28, y + 4), (20, y + 8)], fill="#1b1c22")
    # cab with slit windows and a hatch
    s.rect(60, 23, 28, 54, rx=4, fill=s.vgrad(23, 77, [(0, col[1]), (0.5, col[2]), (1, col[1])]), stroke=INK, stroke_width=2)
    s.rect(84, 27, 4, 46, rx=1.5, fill="#16223d", stroke=INK, stroke_width=1.2)
    s.rect(85, 29, 1.5, 16, fill="#8fb4ee", fill_opacity=0.7)
    for y in (23, 77):
        s.rect(64, y - 1.5, 16, 3, rx=1.5, fill="#16223d")
    s.circle(72, 50, 8, fill="#2a2e35", stroke=INK, stroke_width=1.8)
    s.circle(72, 50, 4.5, fill="none", stroke="#7b8390", stroke_width=1.5)
    # rivets along the plates
    for x in range(66, 118, 10):
        for y in (21.5, 78.5):
            s.circle(x, y, 1.3, fill="#a7aeb9")
    for x in (92, 104, 116):
        s.circle(x, 50, 1.3, fill="#a7aeb9")
    for y in (30, 40, 60, 70):
        s.circle(118, y, 1.3, fill="#a7aeb9")
    for y in (19.5, 78.5):
        s.rect(58, y, 30, 2, fill="#ff8a1f")
    # orange accent bars on the hood edges
    for y in (21, 76):
        s.rect(90, y, 22, 3, rx=1.5, fill="#ff8a1f", stroke=INK, stroke_width=1)
    mirrors(s, 82, 16, "#2a2e35")


BODIES = [body0, body1, body2, body3, body4]

# ---------------------------------------------------------------------------------------------
# shared parts


def car_shadow(s):
    s.rect(8, 11, 124, 78, rx=18, fill="#000000", fill_opacity=0.12)
    s.rect(12, 14, 116, 72, rx=14, fill="#000000", fill_opacity=0.14)


def tyre(s, cx, cy, w, h, v, outer_up):
    x, y = cx - w / 2, cy - h / 2
    s.rect(x, y, w, h, rx=h * 0.35, fill=s.vgrad(y, y + h, [(0, "#3d3f4a"), (0.5, "#25262e"), (1, "#3d3f4a")]),
           stroke=INK, stroke_width=2.2)
    # tread blocks across the rolling direction
    n = 6 if v < 2 else 7
    for i in range(1, n):
        tx = x + w * i / n
        if v >= 2:
            s.line(tx - 1.5, y + 1.5, tx + 1.5, y + h / 2, stroke="#101116", stroke_width=2 if v == 3 else 1.6)
            s.line(tx + 1.5, y + h / 2, tx - 1.5, y + h - 1.5, stroke="#101116", stroke_width=2 if v == 3 else 1.6)
        else:
            s.line(tx, y + 2, tx, y + h - 2, stroke="#121318", stroke_width=1.4)
    # hub on the outer face
    hy = y + 1.5 if outer_up else y + h - 1.5 - h * 0.38
    hh = h * 0.38
    hw = w * 0.55
    if v == 0:
        fill = s.vgrad(hy, hy + hh, DARKSTEEL)
    elif v == 1:
        fill = s.vgrad(hy, hy + hh, STEEL)
    elif v == 2:
        fill = s.vgrad(hy, hy + hh, [(0, "#ffffff"), (1, "#c7ccd6")])
    else:
        fill = s.vgrad(hy, hy + hh, GOLD)
    s.rect(cx - hw / 2, hy, hw, hh, rx=hh / 2, fill=fill, stroke=INK, stroke_width=1.2)
    if v >= 1:
        for k in (-1, 0, 1):
            s.circle(cx + k * hw * 0.28, hy + hh / 2, 0.9, fill=INK, fill_opacity=0.6)


def wheels(s, v):
    car_shadow(s)
    w, h = [(24, 13), (26, 14), (28, 15), (31, 17)][v]
    for cx in (REAR_WX, FRONT_WX):
        tyre(s, cx, 16.5, w, h, v, True)
        tyre(s, cx, 83.5, w, h, v, False)


def front_bumper(s, v):
    if v == 0:
        s.rect(116, 27, 6, 6, fill="#4a505a", stroke=INK, stroke_width=1.2)
        s.rect(116, 67, 6, 6, fill="#4a505a", stroke=INK, stroke_width=1.2)
        s.rect(120, 24, 8, 52, rx=4, fill=s.hgrad(120, 128, STEEL), stroke=INK, stroke_width=2.5)
        for y in (31, 69):
            s.circle(124, y, 1.5, fill="#5b6370")
    elif v == 1:
        for y in (27, 67):
            s.rect(114, y, 7, 6, fill="#4a505a", stroke=INK, stroke_width=1.2)
        s.rect(118, 21, 12, 58, rx=5, fill=s.hgrad(118, 130, STEEL), stroke=INK, stroke_width=2.5)
        for y in (22, 45, 68):
            s.rect(126, y, 6, 10, rx=3, fill="#2a2b33", stroke=INK, stroke_width=1.5)
        for y in (32, 40, 60, 68 - 4):
            s.circle(122, y, 1.6, fill="#5b6370")
    elif v == 2:
        # tubular bull bar with a centre plate
        s.path("M114 19 L126 19 Q133 19 133 27 L133 73 Q133 81 126 81 L114 81", fill="none", stroke=INK, stroke_width=8,
               stroke_linejoin="round")
        s.path("M114 19 L126 19 Q133 19 133 27 L133 73 Q133 81 126 81 L114 81", fill="none",
               stroke=s.hgrad(113, 134, DARKSTEEL), stroke_width=4.5, stroke_linejoin="round")
        for y in (31, 43, 57, 69):
            s.rect(114, y - 2.5, 19, 5, rx=2.5, fill=s.vgrad(y - 2.5, y + 2.5, STEEL), stroke=INK, stroke_width=1.5)
        s.rect(122, 36, 12, 28, rx=3, fill=s.hgrad(122, 134, [(0, "#ffd23a"), (1, "#e59b00")]), stroke=INK, stroke_width=2)
        for y in (38, 46, 54):
            s.poly([(122, y + 8), (128, y), (134, y), (128, y + 8)], fill="#1b1c22")
    else:
        # massive spiked ram: a chevron plate with five blades
        spikes = [(22, 6), (35, 8), (50, 10), (65, 8), (78, 6)]
        for y, hw in spikes:
            tip = 139 if abs(y - 50) < 5 else 136
            s.poly([(126, y - hw), (tip, y), (126, y + hw)], fill=s.hgrad(124, tip, CHROME), stroke=INK, stroke_width=2,
                   stroke_linejoin="round")
        plate = [(112, 14), (122, 14), (130, 30), (132, 50), (130, 70), (122, 86), (112, 86), (116, 50)]
        s.path(rounded_poly(plate, 3), fill=s.hgrad(112, 132, DARKSTEEL), stroke=INK, stroke_width=2.5,
               stroke_linejoin="round")
        s.path(rounded_poly([(118, 20), (123, 20), (127, 32), (128, 50), (127, 68), (123, 80), (118, 80), (121, 50)], 2),
               fill="#c8242b", stroke=INK, stroke_width=1.5)
        for y in (26, 38, 50, 62, 74):
            s.circle(124.5 if y in (38, 50, 62) else 122, y, 1.7, fill="#e8ebf0", stroke=INK, stroke_width=0.8)


def back_bumper(s, v):
    if v == 0:
        s.rect(12, 27, 8, 46, rx=4, fill=s.hgrad(20, 12, STEEL), stroke=INK, stroke_width=2.5)
        for y in (33, 67):
            s.circle(16, y, 1.5, fill="#5b6370")
    elif v == 1:
        s.circle(8.5, 50, 4, fill="none", stroke=INK, stroke_width=4)
        s.circle(8.5, 50, 4, fill="none", stroke="#aeb5c0", stroke_width=2)
        s.rect(10, 23, 11, 54, rx=5, fill=s.hgrad(21, 10, STEEL), stroke=INK, stroke_width=2.5)
        for y in (24, 66):
            s.rect(8, y, 6, 10, rx=3, fill="#2a2b33", stroke=INK, stroke_width=1.5)
    elif v == 2:
        # heavy bar with twin exhausts
        for y in (38, 62):
            s.rect(3, y - 3.5, 14, 7, rx=3.5, fill=s.vgrad(y - 3.5, y + 3.5, CHROME), stroke=INK, stroke_width=1.5)
            s.ellipse(4, y, 2, 2.6, fill="#1a1b22")
        s.rect(9, 20, 13, 60, rx=4, fill=s.hgrad(22, 9, DARKSTEEL), stroke=INK, stroke_width=2.5)
        s.rect(9, 45, 13, 10, rx=2, fill=s.hgrad(22, 9, [(0, "#ffd23a"), (1, "#e59b00")]), stroke=INK, stroke_width=1.5)
        for y in (25, 35, 65, 75):
            s.circle(15.5, y, 1.6, fill="#c3c9d3")
    else:
        spikes = [(22, 6), (40, 7), (60, 7), (78, 6)]
        for y, hw in spikes:
            s.poly([(14, y - hw), (1, y), (14, y + hw)], fill=s.hgrad(15, 1, CHROME), stroke=INK, stroke_width=2,
                   stroke_linejoin="round")
        plate = [(6, 16), (22, 14), (24, 50), (22, 86), (6, 84), (9, 50)]
        s.path(rounded_poly(plate, 3), fill=s.hgrad(24, 6, DARKSTEEL), stroke=INK, stroke_width=2.5)
        s.path(rounded_poly([(10, 22), (19, 21), (20, 50), (19, 79), (10, 78), (12.5, 50)], 2), fill="#c8242b",
               stroke=INK, stroke_width=1.5)
        for y in (28, 50, 72):
            s.circle(15.5, y, 1.7, fill="#e8ebf0", stroke=INK, stroke_width=0.8)


def engine(s, v):
    if v == 0:
        s.rect(93, 42, 16, 16, rx=3, fill=s.vgrad(42, 58, DARKSTEEL), stroke=INK, stroke_width=2)
        for y in (46, 50, 54):
            s.line(96, y, 106, y, stroke="#14151b", stroke_width=2, stroke_linecap="round")
    elif v == 1:
        s.path(rounded_poly([(86, 41), (112, 38), (112, 62), (86, 59)], 4), fill=s.vgrad(38, 62, DARKSTEEL), stroke=INK,
               stroke_width=2)
        s.path(rounded_poly([(104, 42), (112, 41), (112, 59), (104, 58)], 2), fill="#101116", stroke=INK, stroke_width=1.5)
        for y in (45, 50, 55):
            s.line(105, y, 111, y, stroke="#5b6370", stroke_width=1)
        s.line(89, 45, 100, 44, stroke="#ffffff", stroke_width=1.5, stroke_opacity=0.4)
    elif v == 2:
        for cy in (39, 61):
            s.path(rounded_poly([(86, cy - 7), (113, cy - 8), (113, cy + 8), (86, cy + 7)], 4),
                   fill=s.vgrad(cy - 8, cy + 8, DARKSTEEL), stroke=INK, stroke_width=2)
            s.rect(104, cy - 6, 9, 12, rx=2, fill="#101116", stroke=s.vgrad(cy - 6, cy + 6, CHROME), stroke_width=2)
            s.line(89, cy - 4, 100, cy - 4.5, stroke="#ffffff", stroke_width=1.3, stroke_opacity=0.4)
    else:
        # chrome supercharger: headers out to the fenders, blower, red butterfly scoop
        for sgn in (1, -1):
            for dx in (0, 9):
                y0 = 50 - sgn * 12
                y1 = 50 - sgn * 27
                d = f"M{92 + dx} {y0} L{92 + dx} {y1 + sgn * 5} Q{92 + dx} {y1} {87 + dx} {y1}"
                s.path(d, fill="none", stroke=INK, stroke_width=6.5, stroke_linecap="round")
                s.path(d, fill="none", stroke=s.vgrad(y0, y1, CHROME), stroke_width=3.8, stroke_linecap="round")
        s.rect(84, 37, 32, 26, rx=5, fill=s.vgrad(37, 63, CHROME), stroke=INK, stroke_width=2.2)
        for x in range(88, 114, 4):
            s.line(x, 39, x, 61, stroke="#5d6776", stroke_width=1.2)
        s.rect(114, 41, 6, 18, rx=3, fill="#2a2b33", stroke=INK, stroke_width=1.5)  # belt pulley
        s.rect(92, 33, 16, 34, rx=5, fill=s.vgrad(33, 67, [(0, "#ff6a5a"), (0.5, "#d91f26"), (1, "#8e0f14")]), stroke=INK,
               stroke_width=2.2)
        s.rect(95, 38, 10, 24, rx=3, fill="#16171d", stroke="#ff9b8f", stroke_width=1)
        for y in (43, 50, 57):
            s.line(96, y, 104, y, stroke="#8a919c", stroke_width=1.5)


# ---------------------------------------------------------------------------------------------
# effects on the car canvas


def damage_overlay(s):
    # scorch marks: soft dark blobs
    for cx, cy, r in ((36, 34, 15), (92, 66, 17), (64, 60, 10), (106, 32, 9)):
        s.circle(cx, cy, r, fill=s.rad(cx, cy, r, [(0, "#000000", 0.55), (0.6, "#1a0f08", 0.3), (1, "#000000", 0)]))
    # dents: light crescent with a dark edge
    for cx, cy in ((28, 66), (112, 60)):
        s.path(f"M{cx - 6} {cy - 4} Q{cx} {cy + 5} {cx + 6} {cy - 4}", fill="none", stroke=INK, stroke_width=1.8,
               stroke_opacity=0.7)
        s.path(f"M{cx - 5} {cy - 2} Q{cx} {cy + 5} {cx + 5} {cy - 2}", fill="none", stroke="#ffffff", stroke_width=1,
               stroke_opacity=0.5)
    # cracks
    cracks = [
        [(40, 20), (44, 28), (40, 33), (47, 40), (45, 46)],
        [(44, 28), (52, 30), (57, 26)],
        [(100, 80), (96, 72), (101, 66), (94, 58)],
        [(96, 72), (88, 74)],
        [(64, 44), (69, 50), (66, 55), (72, 61)],
        [(120, 36), (113, 40), (115, 46)],
    ]
    for c in cracks:
        s.polyline(c, fill="none", stroke="#0c0c12", stroke_width=2.2, stroke_linejoin="round", stroke_linecap="round")
        s.polyline([(x + 0.8, y + 0.8) for x, y in c], fill="none", stroke="#ffffff", stroke_width=0.8,
                   stroke_opacity=0.45, stroke_linejoin="round")
    # smoke wisps
    for cx, cy, r in ((30, 50, 6), (24, 44, 4.5), (20, 55, 3.5)):
        s.circle(cx, cy, r, fill="#5a5a60", fill_opacity=0.45)


def shield_attack(s):
    """180x140, centred on the car: spiky red-orange aura."""
    cx, cy = 90, 70
    s.ellipse(cx, cy, 84, 64, fill=s.rad(cx, cy, 84, [(0, "#ff3b1f", 0), (0.55, "#ff3b1f", 0), (0.8, "#ff5a1f", 0.35),
                                                     (1, "#ffb020", 0.0)]))
    n = 22
    outer, inner = [], []
    for i in range(n * 2):
        a = 2 * math.pi * i / (n * 2)
        if i % 2 == 0:
            rx, ry = 88, 68
        else:
            rx, ry = 70, 52
        outer.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    for i in range(n * 2):
        a = 2 * math.pi * (i + 0.5) / (n * 2)
        if i % 2 == 0:
            rx, ry = 80, 60
        else:
            rx, ry = 68, 50
        inner.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    s.poly(outer, fill="none", stroke="#ff5a14", stroke_width=4, stroke_linejoin="round", stroke_opacity=0.85)
    s.poly(outer, fill="none", stroke="#ffd34a", stroke_width=1.6, stroke_linejoin="round", stroke_opacity=0.9)
    s.poly(inner, fill="none", stroke="#ff2a1a", stroke_width=2.5, stroke_linejoin="round", stroke_opacity=0.6)
    # blades at the front
    for a in (-25, 0, 25):
        t = math.radians(a)
        x, y = cx + 70 * math.cos(t), cy + 52 * math.sin(t)
        tx, ty = cx + 89 * math.cos(t), cy + 69 * math.sin(t)
        nx, ny = -math.sin(t) * 7, math.cos(t) * 7
        s.poly([(x + nx, y + ny), (tx, ty), (x - nx, y - ny)], fill="#ffe07a", stroke="#ff4a14", stroke_width=2,
               stroke_linejoin="round")


def shield_defence(s):
    cx, cy = 90, 70
    s.ellipse(cx, cy, 86, 66, fill=s.rad(cx, cy, 86, [(0, "#58c8ff", 0.05), (0.7, "#3aa0ff", 0.18), (0.92, "#7fdcff", 0.45),
                                                     (1, "#bff0ff", 0.7)]), stroke="#9fe6ff", stroke_width=3,
              stroke_opacity=0.9)
    s.ellipse(cx, cy, 80, 60, fill="none", stroke="#3aa0ff", stroke_width=1.5, stroke_opacity=0.6)
    # hex sparkle pattern hint
    for a in range(0, 360, 30):
        t = math.radians(a)
        x, y = cx + 74 * math.cos(t), cy + 55 * math.sin(t)
        s.circle(x, y, 2, fill="#e8fbff", fill_opacity=0.8)
    s.path(f"M{cx - 60} {cy - 30} Q{cx - 40} {cy - 58} {cx + 5} {cy - 60}", fill="none", stroke="#ffffff", stroke_width=5,
           stroke_linecap="round", stroke_opacity=0.7)
    s.path(f"M{cx + 48} {cy + 40} Q{cx + 62} {cy + 30} {cx + 70} {cy + 14}", fill="none", stroke="#ffffff",
           stroke_width=3, stroke_linecap="round", stroke_opacity=0.5)


def nitro_flame(s):
    """Two jets from the rear exhausts; drawn over the back bumper, tips at the canvas edge."""
    for y in (38, 62):
        s.path(f"M30 {y - 9} Q12 {y - 11} 0 {y} Q12 {y + 11} 30 {y + 9} Z", fill=s.hgrad(0, 30, [(0, "#2f5bff", 0.0),
                                                                                         (0.3, "#3d7bff", 0.75),
                                                                                         (1, "#8fd8ff", 0.95)]))
        s.path(f"M30 {y - 6} Q15 {y - 7} 4 {y} Q15 {y + 7} 30 {y + 6} Z", fill=s.hgrad(4, 30, [(0, "#9fe4ff", 0.3),
                                                                                       (1, "#ffffff", 1)]))
        s.path(f"M30 {y - 3} Q22 {y - 3} 13 {y} Q22 {y + 3} 30 {y + 3} Z", fill="#ffffff")


def health_back(s):
    s.rect(1, 1, 98, 12, rx=6, fill="#1b1c2e", fill_opacity=0.85, stroke="#0c0c14", stroke_width=2)
    s.rect(3, 3, 94, 8, rx=4, fill="#3a1d22")


def health_fill(s):
    s.rect(3, 3, 94, 8, rx=4, fill=s.vgrad(3, 11, [(0, "#ffffff"), (0.35, "#f0fff0"), (1, "#d4f4d4")]))
    s.rect(5, 4, 90, 2.5, rx=1.25, fill="#ffffff")


# ---------------------------------------------------------------------------------------------
# AI cars: complete, with wheels and their own front bumper; light colours so a pure red tint reads


def ai_wheels(s, w=26, h=14, gold=False):
    car_shadow(s)
    for cx in (REAR_WX, FRONT_WX):
        tyre(s, cx, 17, w, h, 3 if gold else 1, True)
        tyre(s, cx, 83, w, h, 3 if gold else 1, False)


def ai0(s):
    """Spiky raider: sand and rust plates, side spikes, spiked plough."""
    ai_wheels(s, 28, 15)
    col = ("#e9c27e", "#b9793a", "#fff0c9")
    pts = mirror([(16, 30), (20, 20), (40, 18), (60, 21), (96, 19), (118, 22), (124, 30)])
    # side spikes first so the shell covers their roots
    for x in (30, 52, 74):
        for sgn in (1, -1):
            y0 = 50 - sgn * 28
            s.poly([(x - 5, y0), (x + 2, 50 - sgn * 42), (x + 5, y0)], fill=s.vgrad(y0, 50 - sgn * 42, STEEL),
                   stroke=INK, stroke_width=1.8, stroke_linejoin="round")
    body_shell(s, pts, col, r=6)
    # rusty patch plates, bolted
    for x, y, w, h in ((24, 26, 16, 14), (88, 60, 20, 13), (26, 61, 12, 12)):
        s.rect(x, y, w, h, rx=2, fill="#d0662a", stroke=INK, stroke_width=1.5)
        for bx, by in ((x + 2.5, y + 2.5), (x + w - 2.5, y + 2.5), (x + 2.5, y + h - 2.5), (x + w - 2.5, y + h - 2.5)):
            s.circle(bx, by, 1, fill="#3b2a1e")
    glass(s, 44, 84, 28, 72, 6)
    s.rect(50, 30, 26, 40, rx=4, fill=s.vgrad(30, 70, [(0, "#d9a25a"), (0.5, "#fff0c9"), (1, "#d9a25a")]), stroke=INK,
           stroke_width=2)
    # window mesh
    for y in (34, 42, 50, 58, 66):
        s.line(77, y, 83, y, stroke=INK, stroke_width=1.2)
    # roof skull-ish emblem: crossed bars
    s.line(56, 38, 70, 62, stroke="#7b3a16", stroke_width=3.5, stroke_linecap="round")
    s.line(56, 62, 70, 38, stroke="#7b3a16", stroke_width=3.5, stroke_linecap="round")
    s.circle(63, 50, 5, fill="#fff7e6", stroke=INK, stroke_width=1.5)
    # exhaust stacks
    for y in (30, 70):
        s.circle(36, y, 4, fill=s.rad(35, y - 1, 4, CHROME), stroke=INK, stroke_width=1.5)
        s.circle(36, y, 1.8, fill="#1a1b22")
    # spiked plough
    for y, hw in ((20, 5), (35, 6), (50, 7), (65, 6), (80, 5)):
        s.poly([(124, y - hw), (137, y), (124, y + hw)], fill=s.hgrad(122, 137, STEEL), stroke=INK, stroke_width=1.8,
               stroke_linejoin="round")
    s.path(rounded_poly([(114, 15), (124, 17), (129, 50), (124, 83), (114, 85), (118, 50)], 3),
           fill=s.hgrad(114, 129, [(0, "#9aa1ac"), (1, "#e6e9ee")]), stroke=INK, stroke_width=2.2)
    headlights(s, 107, 30, 6, 6)


def ai1(s):
    """Police-style interceptor: white with dark hood and doors, light bar, push bar."""
    ai_wheels(s, 26, 14)
    col = ("#f1f3f7", "#a9b0bd", "#ffffff")
    pts = mirror([(15, 30), (18, 21), (30, 19), (104, 19), (118, 22), (124, 30)])
    body_shell(s, pts, col, r=8)
    # dark doors panel band
    s.rect(40, 20, 42, 7, fill="#2a2e38")
    s.rect(40, 73, 42, 7, fill="#2a2e38")
    s.path("M88 24 L116 25 L121 32 L121 68 L116 75 L88 76 Z", fill="none", stroke=INK, stroke_width=1.5, stroke_opacity=0.5)
    s.rect(88, 24, 30, 5, fill="#2a2e38")
    s.rect(88, 71, 30, 5, fill="#2a2e38")
    glass(s, 38, 86, 25, 75, 8)
    s.rect(44, 28, 32, 44, rx=5, fill=s.vgrad(28, 72, [(0, "#c9ced8"), (0.5, "#ffffff"), (1, "#c9ced8")]), stroke=INK,
           stroke_width=2)
    # light bar
    s.rect(60, 30, 8, 40, rx=3, fill="#2a2e38", stroke=INK, stroke_width=1.5)
    s.rect(61.5, 32, 5, 17, rx=2, fill="#ff3a3a")
    s.rect(61.5, 51, 5, 17, rx=2, fill="#3a7dff")
    s.rect(62.5, 33, 2, 6, rx=1, fill="#ffffff", fill_opacity=0.8)
    s.rect(62.5, 52, 2, 6, rx=1, fill="#ffffff", fill_opacity=0.8)
    # star badge on the hood
    s.poly(star_pts(102, 50, 8, 3.6, 5, -90 + 90), fill="#ffd23f", stroke=INK, stroke_width=1.3)
    taillights(s, 16, 26, 4.5, 10)
    headlights(s, 115, 26, 6, 8)
    mirrors(s, 80, 18, "#2a2e38")
    # push bar
    s.rect(120, 28, 9, 44, rx=3, fill=s.hgrad(120, 129, DARKSTEEL), stroke=INK, stroke_width=2.2)
    for y in (34, 44, 56, 66):
        s.rect(127, y - 2, 7, 4, rx=2, fill="#2a2b33", stroke=INK, stroke_width=1.2)
    s.rect(131, 30, 4, 40, rx=2, fill=s.hgrad(131, 135, STEEL), stroke=INK, stroke_width=1.5)


def ai2(s):
    """Hot-rod: cream body with flames, exposed chrome engine and stacks, fat rear slicks."""
    car_shadow(s)
    tyre(s, REAR_WX - 2, 17, 32, 17, 1, True)
    tyre(s, REAR_WX - 2, 83, 32, 17, 1, False)
    tyre(s, FRONT_WX + 4, 23, 22, 11, 1, True)
    tyre(s, FRONT_WX + 4, 77, 22, 11, 1, False)
    col = ("#ffe7a8", "#d6a44a", "#fffbe8")
    pts = mirror([(16, 28), (20, 21), (56, 21), (76, 27), (120, 29), (125, 34)])
    body_shell(s, pts, col, r=7)
    # flames
    for sgn in (1, -1):
        f = lambda y: 50 + sgn * (50 - y)
        d = (f"M118 {f(32)} Q100 {f(30)} 90 {f(33)} Q96 {f(37)} 84 {f(38)} Q92 {f(42)} 80 {f(44)} "
             f"Q96 {f(45)} 104 {f(40)} Q110 {f(37)} 118 {f(36)} Z")
        s.path(d, fill="#ff7a1a", stroke="#d63a10", stroke_width=1.2)
    glass(s, 28, 58, 27, 73, 7)
    s.rect(30, 30, 22, 40, rx=5, fill=s.vgrad(30, 70, [(0, "#d6a44a"), (0.5, "#fffbe8"), (1, "#d6a44a")]), stroke=INK,
           stroke_width=2)
    # exposed engine block with stacks
    s.rect(66, 36, 34, 28, rx=4, fill=s.vgrad(36, 64, CHROME), stroke=INK, stroke_width=2)
    for x in range(70, 98, 5):
        s.line(x, 38, x, 62, stroke="#6d7686", stroke_width=1.1)
    for x in (72, 82, 92):
        for y in (30, 70):
            s.circle(x, y, 3.4, fill=s.rad(x - 1, y - 1, 3.5, CHROME), stroke=INK, stroke_width=1.3)
            s.circle(x, y, 1.5, fill="#1a1b22")
    s.rect(76, 42, 14, 16, rx=3, fill="#ff5a2a", stroke=INK, stroke_width=1.5)
    taillights(s, 16, 27, 4, 8, "#ff2d2d")
    # chrome grille bumper
    s.rect(119, 30, 10, 40, rx=4, fill=s.hgrad(119, 129, CHROME), stroke=INK, stroke_width=2.2)
    for y in range(34, 68, 5):
        s.line(121, y, 127, y, stroke="#5b6370", stroke_width=1.2)
    headlights(s, 112, 31, 6, 6)


def ai3(s):
    """Bulldozer-like brute: construction yellow, caged cab, huge blade."""
    ai_wheels(s, 31, 17, gold=False)
    col = ("#ffd02a", "#c99000", "#fff19a")
    pts = mirror([(13, 24), (17, 17), (108, 17), (114, 24)])
    body_shell(s, pts, col, r=4)
    # hazard stripes on the rear deck
    s.rect(16, 24, 10, 52, fill="#1b1c22", stroke=INK, stroke_width=1.2)
    for y in range(24, 76, 9):
        s.poly([(16, y + 5), (26, y), (26, y + 4), (16, y + 9)], fill="#ffd02a")
    # engine grille and stack
    s.rect(28, 30, 22, 40, rx=3, fill="#3a3d48", stroke=INK, stroke_width=1.8)
    for y in range(33, 68, 4):
        s.line(30, y, 48, y, stroke="#1a1b22", stroke_width=1.4)
    s.circle(40, 28, 4.5, fill=s.rad(39, 27, 4.5, CHROME), stroke=INK, stroke_width=1.5)
    s.circle(40, 28, 2, fill="#1a1b22")
    # cab with cage
    glass(s, 54, 90, 26, 74, 4)
    s.rect(58, 29, 26, 42, rx=3, fill=s.vgrad(29, 71, [(0, col[1]), (0.5, col[2]), (1, col[1])]), stroke=INK,
           stroke_width=2)
    for x in (64, 71, 78):
        s.line(x, 29, x, 71, stroke="#3a3d48", stroke_width=2)
    s.circle(71, 50, 4, fill="#ff7a1a", stroke=INK, stroke_width=1.3)  # beacon
    # blade arms
    for y in (30, 70):
        s.rect(100, y - 3.5, 22, 7, rx=3, fill=s.vgrad(y - 3.5, y + 3.5, DARKSTEEL), stroke=INK, stroke_width=1.8)
    # blade: wide curved plate with teeth
    for y in range(10, 92, 10):
        s.rect(131, y + 1, 7, 6, rx=1.5, fill=s.hgrad(131, 138, STEEL), stroke=INK, stroke_width=1.2)
    s.path("M118 5 Q130 5 134 10 L134 90 Q130 95 118 95 Q123 50 118 5 Z",
           fill=s.hgrad(118, 134, [(0, "#c99000"), (0.5, "#ffd02a"), (1, "#fff19a")]), stroke=INK, stroke_width=2.5)
    s.path("M124 9 Q128 50 124 91", fill="none", stroke="#1b1c22", stroke_width=1.5, stroke_opacity=0.5)
    headlights(s, 104, 20, 6, 6)


AIS = [ai0, ai1, ai2, ai3]


def main():
    for n, fn in enumerate(BODIES):
        s = Svg(140, 100)
        fn(s)
        s.save(f"{OUT}/cars/car{n}_body.svg")
    for v in range(4):
        for name, fn in (("wheels", wheels), ("front_bumper", front_bumper), ("back_bumper", back_bumper),
                         ("engine", engine)):
            s = Svg(140, 100)
            fn(s, v)
            s.save(f"{OUT}/cars/{name}_{v}.svg")
    for name, fn, w, h in (("damage_overlay", damage_overlay, 140, 100), ("shield_attack", shield_attack, 180, 140),
                           ("shield_defence", shield_defence, 180, 140), ("nitro_flame", nitro_flame, 140, 100),
                           ("health_bar_back", health_back, 100, 14), ("health_bar_fill", health_fill, 100, 14)):
        s = Svg(w, h)
        fn(s)
        s.save(f"{OUT}/cars/{name}.svg")
    for n, fn in enumerate(AIS):
        s = Svg(140, 100)
        fn(s)
        s.save(f"{OUT}/ai/ai{n}_body.svg")


if __name__ == "__main__":
    main()
