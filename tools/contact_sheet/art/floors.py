"""Arena floors, 2600x1500 px (26x15 units); the fighting floor is the middle 1400x800."""
import math
import random
from svg import Svg, INK, rounded_poly, star_pts, circle_path, lighten, darken, mix, fmt, P

OUT = "assets/sprites"
FW, FH = 2600, 1500
AX, AY, AW, AH = 600, 350, 1400, 800


def I(v):
    return str(int(round(v)))


def person_paths(cx, cy, face, r=9):
    """Shoulders then head of one spectator seen from above; face is the unit vector towards the arena."""
    fx, fy = face
    px, py = -fy, fx  # across the shoulders
    sx, sy = cx - fx * 4, cy - fy * 4
    sh = (f"M{I(sx + px * r * 1.35)} {I(sy + py * r * 1.35)} "
          f"Q{I(sx + px * r * 1.4 - fx * r * 1.3)} {I(sy + py * r * 1.4 - fy * r * 1.3)} {I(sx - fx * r * 0.9)} "
          f"{I(sy - fy * r * 0.9)} Q{I(sx - px * r * 1.4 - fx * r * 1.3)} {I(sy - py * r * 1.4 - fy * r * 1.3)} "
          f"{I(sx - px * r * 1.35)} {I(sy - py * r * 1.35)} Z")
    hr = r * 0.62
    hx, hy = cx + fx * 2, cy + fy * 2
    head = f"M{I(hx - 6)} {I(hy)} a6 6 0 1 0 12 0 a6 6 0 1 0 -12 0Z"
    return sh, head


def crowd(s, x, y, w, h, face, dx, dy, seed, shirts, heads, density=0.85):
    rnd = random.Random(seed)
    shirt_d = [[] for _ in shirts]
    head_d = [[] for _ in heads]
    count = 0
    rows = int(h // dy) if face[0] == 0 else int(w // dx)
    cols = int(w // dx) if face[0] == 0 else int(h // dy)
    for r in range(rows):
        for c in range(cols):
            if rnd.random() > density:
                continue
            if face[0] == 0:
                cx = x + dx * (c + 0.5) + (dx / 2 if r % 2 else 0) + rnd.uniform(-3, 3)
                cy = y + dy * (r + 0.5) + rnd.uniform(-2, 2)
            else:
                cx = x + dx * (r + 0.5) + rnd.uniform(-2, 2)
                cy = y + dy * (c + 0.5) + (dy / 2 if r % 2 else 0) + rnd.uniform(-3, 3)
            if cx > x + w - 8 or cy > y + h - 8:
                continue
            sh, hd = person_paths(cx, cy, face)
            shirt_d[rnd.randrange(len(shirts))].append(sh)
            head_d[rnd.randrange(len(heads))].append(hd)
            count += 1
    for col, d in zip(shirts, shirt_d):
        if d:
            s.path(" ".join(d), fill=col, stroke=INK, stroke_width=1.5, stroke_opacity=0.6)
    for col, d in zip(heads, head_d):
        if d:
            s.path(" ".join(d), fill=col)
    return count


def stand(s, x, y, w, h, face, tier_cols, seed, shirts, heads, dx=38, dy=36):
    """Tiered seating (bands parallel to the arena) with a crowd on it."""
    n = 5
    for i in range(n):
        t = i / n
        col = tier_cols[i % len(tier_cols)]
        if face[0] == 0:
            bh = h / n
            by = y + i * bh
            s.rect(x, by, w, bh, fill=col)
            s.line(x, by, x + w, by, stroke=INK, stroke_width=2, stroke_opacity=0.5)
        else:
            bw = w / n
            bx = x + i * bw
            s.rect(bx, y, bw, h, fill=col)
            s.line(bx, y, bx, y + h, stroke=INK, stroke_width=2, stroke_opacity=0.5)
    s.rect(x, y, w, h, fill="none", stroke=INK, stroke_width=4)
    return crowd(s, x + 6, y + 6, w - 12, h - 12, face, dx, dy, seed, shirts, heads)


SHIRTS = ["#e8352b", "#2f6cf0", "#ffc61a", "#3fb146", "#f2f2f2", "#ff7a1a", "#9b4dff"]
HEADS = ["#3b2a20", "#f1c79a", "#8a5a3a", "#1c1c22", "#d9a066"]


def stands_around(s, seed, tiers, shirts, heads, gap=110):
    """Four stands, leaving an apron of `gap` px around the arena wall."""
    n = 0
    # left and right: the parts a wide screen shows, so they carry the densest crowd
    n += stand(s, 30, AY - 230, AX - gap - 30, AH + 460, (1, 0), tiers, seed, shirts, heads)
    n += stand(s, AX + AW + gap, AY - 230, FW - (AX + AW + gap) - 30, AH + 460, (-1, 0), list(reversed(tiers)),
               seed + 1, shirts, heads)
    n += stand(s, AX - 40, 30, AW + 80, AY - gap - 30, (0, 1), tiers, seed + 2, shirts, heads, dx=44, dy=40)
    n += stand(s, AX - 40, AY + AH + gap, AW + 80, FH - (AY + AH + gap) - 30, (0, -1), list(reversed(tiers)),
               seed + 3, shirts, heads, dx=44, dy=40)
    return n


def floodlight(s, x, y):
    s.circle(x, y, 60, fill=s.rad(x, y, 60, [(0, "#fff8d0", 0.5), (1, "#fff8d0", 0)]))
    s.rect(x - 34, y - 20, 68, 40, rx=6, fill="#2a2b33", stroke=INK, stroke_width=3)
    for i in range(4):
        for j in range(2):
            s.circle(x - 24 + i * 16, y - 9 + j * 18, 6, fill="#fff6c2", stroke=INK, stroke_width=1.5)


def skid(s, x, y, length, angle, curve, width=9, op=0.35):
    a = math.radians(angle)
    ex, ey = x + length * math.cos(a), y + length * math.sin(a)
    mx, my = (x + ex) / 2 - math.sin(a) * curve, (y + ey) / 2 + math.cos(a) * curve
    for off in (-16, 16):
        ox, oy = -math.sin(a) * off, math.cos(a) * off
        s.path(f"M{P(x + ox)} {P(y + oy)} Q{P(mx + ox)} {P(my + oy)} {P(ex + ox)} {P(ey + oy)}", fill="none",
               stroke="#101114", stroke_width=width, stroke_opacity=op, stroke_linecap="round")


def floor0(s):
    """City asphalt stadium at night-blue dusk: concrete, stands, floodlights, painted asphalt."""
    s.rect(0, 0, FW, FH, fill=s.vgrad(0, FH, [(0, "#5a5f6a"), (1, "#474b55")]))
    n = stands_around(s, 11, ["#6b7280", "#5d6470", "#737b89", "#646b78", "#7b8493"], SHIRTS, HEADS)
    # apron with painted kerb
    s.rect(AX - 90, AY - 90, AW + 180, AH + 180, rx=30, fill="#8d9099", stroke=INK, stroke_width=4)
    kerb = []
    for x in range(AX - 70, AX + AW + 70, 40):
        kerb.append(f"M{x} {AY - 70} h20 v20 h-20 Z M{x} {AY + AH + 50} h20 v20 h-20 Z")
    for y in range(AY - 30, AY + AH + 50, 40):
        kerb.append(f"M{AX - 70} {y} h20 v20 h-20 Z M{AX + AW + 50} {y} h20 v20 h-20 Z")
    s.rect(AX - 70, AY - 70, AW + 140, AH + 140, rx=14, fill="none", stroke="#f2f2f2", stroke_width=20)
    s.path(" ".join(kerb), fill="#e8352b")
    # the fighting floor
    s.rect(AX, AY, AW, AH, fill=s.rad(AX + AW / 2, AY + AH / 2, 900, [(0, "#4d515b"), (0.7, "#3d4048"), (1, "#30333a")]))
    rnd = random.Random(5)
    # patches of wear
    for _ in range(14):
        x, y = rnd.uniform(AX + 80, AX + AW - 80), rnd.uniform(AY + 80, AY + AH - 80)
        s.ellipse(x, y, rnd.uniform(60, 160), rnd.uniform(40, 90), fill="#565a65", fill_opacity=0.35)
    # painted markings
    line = dict(fill="none", stroke="#e9ebef", stroke_opacity=0.75)
    s.rect(AX + 60, AY + 60, AW - 120, AH - 120, rx=40, stroke_width=8, **line)
    s.line(AX + AW / 2, AY + 60, AX + AW / 2, AY + AH - 60, stroke_width=8, **line)
    s.circle(AX + AW / 2, AY + AH / 2, 140, stroke_width=8, **line)
    s.circle(AX + AW / 2, AY + AH / 2, 18, fill="#e9ebef", fill_opacity=0.75)
    for cx in (AX + 60, AX + AW - 60):
        s.path(f"M{cx} {AY + AH / 2 - 170} A170 170 0 0 {1 if cx < AX + AW / 2 else 0} {cx} {AY + AH / 2 + 170}",
               stroke_width=8, **line)
    # start boxes in the corners
    for x, y, c in ((AX + 110, AY + 110, "#2f6cf0"), (AX + AW - 250, AY + 110, "#e8352b"), (AX + 110, AY + AH - 210, "#e8352b"),
                    (AX + AW - 250, AY + AH - 210, "#2f6cf0")):
        s.rect(x, y, 140, 100, rx=10, fill=c, fill_opacity=0.22, stroke=c, stroke_width=6, stroke_opacity=0.7)
    # skid marks, oil, manholes
    for _ in range(9):
        skid(s, rnd.uniform(AX + 150, AX + AW - 400), rnd.uniform(AY + 150, AY + AH - 150), rnd.uniform(180, 330),
             rnd.uniform(0, 360), rnd.uniform(-90, 90))
    for _ in range(6):
        x, y = rnd.uniform(AX + 120, AX + AW - 120), rnd.uniform(AY + 120, AY + AH - 120)
        s.path(rounded_poly([(x + math.cos(a) * r, y + math.sin(a) * r) for a, r in
                             ((i * math.pi / 4, rnd.uniform(20, 42)) for i in range(8))], 14), fill="#14151a",
               fill_opacity=0.45)
    for x, y in ((AX + 360, AY + 560), (AX + 1050, AY + 230)):
        s.circle(x, y, 34, fill="#2a2c33", stroke="#6b6e76", stroke_width=5)
        for k in range(-2, 3):
            s.line(x - 22, y + k * 9, x + 22, y + k * 9, stroke="#6b6e76", stroke_width=3)
    for x, y in ((150, 150), (FW - 150, 150), (150, FH - 150), (FW - 150, FH - 150)):
        floodlight(s, x, y)
    return n


def cactus(s, x, y, r):
    s.circle(x + 6, y + 8, r, fill="#000000", fill_opacity=0.2)
    s.path(rounded_poly(star_pts(x, y, r, r * 0.72, 8, -90), r * 0.2), fill="#3f9e4a", stroke=INK, stroke_width=3)
    s.circle(x, y, r * 0.45, fill="#5cc466")
    for i in range(8):
        a = math.radians(i * 45 + 22)
        s.line(x + math.cos(a) * r * 0.6, y + math.sin(a) * r * 0.6, x + math.cos(a) * r * 0.95,
               y + math.sin(a) * r * 0.95, stroke="#ffffff", stroke_width=2, stroke_opacity=0.6)


def rock(s, x, y, r, seed):
    rnd = random.Random(seed)
    pts = [(x + math.cos(i * math.pi / 3.5) * r * rnd.uniform(0.75, 1.1), y + math.sin(i * math.pi / 3.5) * r *
            rnd.uniform(0.75, 1.1)) for i in range(7)]
    s.path(rounded_poly([(px + 6, py + 8) for px, py in pts], r * 0.25), fill="#000000", fill_opacity=0.2)
    s.path(rounded_poly(pts, r * 0.25), fill=s.lin(x - r, y - r, x + r, y + r, [(0, "#c9a27a"), (1, "#8a6444")]),
           stroke=INK, stroke_width=3)
    s.path(f"M{P(x - r * 0.5)} {P(y - r * 0.3)} Q{P(x)} {P(y - r * 0.7)} {P(x + r * 0.4)} {P(y - r * 0.45)}", fill="none",
           stroke="#ffffff", stroke_width=3, stroke_opacity=0.35, stroke_linecap="round")


def floor1(s):
    """Desert dirt bowl: dunes, cacti and rocks outside, wooden stands, rutted dirt floor."""
    s.rect(0, 0, FW, FH, fill=s.vgrad(0, FH, [(0, "#f0c988"), (1, "#e2b06c")]))
    d = []
    rnd = random.Random(21)
    for y in range(40, FH, 70):
        x0 = -50
        seg = [f"M{x0} {y}"]
        for x in range(0, FW + 200, 200):
            seg.append(f"Q{x + 100} {y + rnd.uniform(-30, 30)} {x + 200} {y}")
        d.append(" ".join(seg))
    s.path(" ".join(d), fill="none", stroke="#d19a57", stroke_width=6, stroke_opacity=0.5)
    n = stands_around(s, 31, ["#a8683a", "#b8783f", "#9c5f33", "#b06f3b", "#c48446"],
                      ["#e8352b", "#ffffff", "#2f6cf0", "#ffc61a", "#3fb146", "#ff7a1a"], HEADS)
    # apron of packed sand with a rope of flags
    s.rect(AX - 90, AY - 90, AW + 180, AH + 180, rx=60, fill="#d9a463", stroke=INK, stroke_width=4)
    s.rect(AX - 60, AY - 60, AW + 120, AH + 120, rx=40, fill="none", stroke="#8a5220", stroke_width=4,
           stroke_dasharray=None)
    flags = []
    cols = ["#e8352b", "#ffc61a", "#2f6cf0", "#3fb146"]
    for i, x in enumerate(range(AX - 40, AX + AW + 40, 60)):
        for y, sgn in ((AY - 60, 1), (AY + AH + 60, -1)):
            flags.append((cols[i % 4], [(x, y), (x + 30, y), (x + 15, y + 24 * sgn)]))
    for c in cols:
        s.path(" ".join(f"M{P(a[0])} {P(a[1])} L{P(b[0])} {P(b[1])} L{P(e[0])} {P(e[1])} Z" for cc, (a, b, e) in flags
                        if cc == c), fill=c, stroke=INK, stroke_width=1.5)
    # dirt floor
    s.rect(AX, AY, AW, AH, fill=s.rad(AX + AW / 2, AY + AH / 2, 900, [(0, "#d39a5e"), (0.7, "#c28650"), (1, "#a86e3e")]))
    for _ in range(16):
        x, y = rnd.uniform(AX + 80, AX + AW - 80), rnd.uniform(AY + 80, AY + AH - 80)
        s.ellipse(x, y, rnd.uniform(60, 170), rnd.uniform(40, 100), fill="#b57a47", fill_opacity=0.45)
    for _ in range(10):
        x, y = rnd.uniform(AX + 80, AX + AW - 80), rnd.uniform(AY + 80, AY + AH - 80)
        s.ellipse(x, y, rnd.uniform(40, 120), rnd.uniform(30, 70), fill="#e6b479", fill_opacity=0.45)
    # tyre ruts
    for _ in range(7):
        skid(s, rnd.uniform(AX + 150, AX + AW - 400), rnd.uniform(AY + 150, AY + AH - 150), rnd.uniform(250, 420),
             rnd.uniform(0, 360), rnd.uniform(-140, 140), width=12, op=0.22)
    # cracks
    for _ in range(8):
        x, y = rnd.uniform(AX + 100, AX + AW - 100), rnd.uniform(AY + 100, AY + AH - 100)
        pts = [(x, y)]
        for k in range(4):
            x += rnd.uniform(-40, 40)
            y += rnd.uniform(-40, 40)
            pts.append((x, y))
        s.polyline(pts, fill="none", stroke="#7a4b26", stroke_width=4, stroke_opacity=0.5, stroke_linejoin="round")
    # pebbles
    peb = []
    for _ in range(80):
        peb.append(circle_path(rnd.uniform(AX + 20, AX + AW - 20), rnd.uniform(AY + 20, AY + AH - 20), rnd.uniform(3, 7)))
    s.path(" ".join(peb), fill="#8a6444", fill_opacity=0.6)
    # outside: cacti and rocks in the corners
    for i, (x, y) in enumerate(((120, 110), (2480, 130), (110, 1390), (2470, 1380), (330, 90), (2270, 1410))):
        (cactus if i % 2 == 0 else rock)(s, x, y, 42, i) if i % 2 else cactus(s, x, y, 46)
    return n


def pine(s, x, y, r):
    s.circle(x + 8, y + 10, r, fill="#000000", fill_opacity=0.18)
    s.path(rounded_poly(star_pts(x, y, r, r * 0.7, 9, -90), r * 0.12), fill="#1f6b4a", stroke=INK, stroke_width=3)
    s.path(rounded_poly(star_pts(x, y, r * 0.68, r * 0.45, 9, -70), r * 0.1), fill="#2f8a5f")
    s.path(rounded_poly(star_pts(x - r * 0.1, y - r * 0.1, r * 0.4, r * 0.3, 7, -90), r * 0.1), fill="#eef6ff",
           fill_opacity=0.85)


def floor2(s):
    """Frozen ice rink: snow and pines outside, winter crowd, rink lines under clear ice."""
    s.rect(0, 0, FW, FH, fill=s.vgrad(0, FH, [(0, "#eef5fb"), (1, "#d6e4f0")]))
    rnd = random.Random(41)
    drifts = []
    for _ in range(40):
        drifts.append((rnd.uniform(0, FW), rnd.uniform(0, FH), rnd.uniform(60, 180)))
    for x, y, r in drifts:
        s.ellipse(x, y, r, r * 0.45, fill="#c9dbea", fill_opacity=0.5)
    n = stands_around(s, 51, ["#3c5f8a", "#48709e", "#35557d", "#4f79a8", "#5a86b8"],
                      ["#e8352b", "#ffffff", "#2f6cf0", "#ffc61a", "#3fb146", "#9b4dff", "#ff7aa8"],
                      ["#3b2a20", "#f1c79a", "#e8352b", "#2f6cf0", "#f2f2f2"])
    # boards around the rink
    s.rect(AX - 90, AY - 90, AW + 180, AH + 180, rx=120, fill="#f6fafd", stroke=INK, stroke_width=4)
    s.rect(AX - 70, AY - 70, AW + 140, AH + 140, rx=100, fill="none", stroke="#e8352b", stroke_width=8)
    s.rect(AX, AY, AW, AH, fill=s.rad(AX + AW / 2, AY + AH / 2, 900, [(0, "#f4fbff"), (0.6, "#dcefff"), (1, "#bcdcf5")]))
    # rink lines
    s.rect(AX + AW / 2 - 8, AY, 16, AH, fill="#e8352b", fill_opacity=0.7)
    for x in (AX + 420, AX + AW - 420):
        s.rect(x - 8, AY, 16, AH, fill="#2f6cf0", fill_opacity=0.6)
    s.circle(AX + AW / 2, AY + AH / 2, 140, fill="none", stroke="#2f6cf0", stroke_width=8, stroke_opacity=0.6)
    s.circle(AX + AW / 2, AY + AH / 2, 14, fill="#2f6cf0", fill_opacity=0.7)
    for x in (AX + 230, AX + AW - 230):
        for y in (AY + 220, AY + AH - 220):
            s.circle(x, y, 100, fill="none", stroke="#e8352b", stroke_width=6, stroke_opacity=0.6)
            s.circle(x, y, 14, fill="#e8352b", fill_opacity=0.7)
    for x in (AX + 70, AX + AW - 70):
        s.line(x, AY, x, AY + AH, stroke="#e8352b", stroke_width=5, stroke_opacity=0.5)
        sgn = 1 if x < AX + AW / 2 else -1
        s.path(f"M{x} {AY + AH / 2 - 60} A60 60 0 0 {1 if sgn > 0 else 0} {x} {AY + AH / 2 + 60}",
               fill="#7fc2ff", fill_opacity=0.35, stroke="#e8352b", stroke_width=5, stroke_opacity=0.6)
    # skate and tyre scratches
    d = []
    for _ in range(60):
        x, y = rnd.uniform(AX + 40, AX + AW - 200), rnd.uniform(AY + 40, AY + AH - 40)
        a = rnd.uniform(0, math.pi * 2)
        l = rnd.uniform(60, 220)
        c = rnd.uniform(-50, 50)
        ex, ey = x + math.cos(a) * l, y + math.sin(a) * l
        d.append(f"M{P(x)} {P(y)} Q{P((x + ex) / 2 - math.sin(a) * c)} {P((y + ey) / 2 + math.cos(a) * c)} {P(ex)} {P(ey)}")
    s.path(" ".join(d), fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.8, stroke_linecap="round")
    # glints
    for _ in range(10):
        x, y = rnd.uniform(AX + 60, AX + AW - 60), rnd.uniform(AY + 60, AY + AH - 60)
        s.poly(star_pts(x, y, 14, 3, 4, -90), fill="#ffffff", fill_opacity=0.8)
    for x, y in ((110, 120), (260, 80), (2490, 110), (2350, 70), (120, 1380), (2480, 1390), (300, 1430), (2300, 1420)):
        pine(s, x, y, 60)
    return n


def main():
    for i, fn in enumerate((floor0, floor1, floor2)):
        s = Svg(FW, FH)
        n = fn(s)
        path = f"{OUT}/arena/floor_{i}.svg"
        s.save(path)
        import os
        print(f"floor_{i}: {n} spectators, {os.path.getsize(path) // 1024} KB")


if __name__ == "__main__":
    main()
