"""Regenerates every SVG of assets/sprites and assets/data/flags.json. Run from the repository root:
    python3 tools/contact_sheet/art/make_all.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
os.makedirs("assets/data", exist_ok=True)
import cars, world, ui, extras, fx  # noqa: E402

cars.main()
world.main()
ui.main()
extras.main()
fx.main()
