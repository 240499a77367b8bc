// Drives the browser build in Debian's chromium through puppeteer-core: a fresh profile per browser,
// a phone or desktop viewport, real taps, drags, keys and pads on the canvas, and the page's read-only
// window into the game (app/BrowserQuery.cpp) to find what to tap and to check what happened.
// Every wait has a time limit and fails with what it waited for and where the game was.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const viewports = {
  phoneLandscape: { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
  phonePortrait: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false },
  desktop: { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false, isLandscape: true },
};

// The flags that work on these machines: no network chatter, software GL, sound only after a gesture
// as in a player's browser. The sandbox cannot start as root; users are not root.
function chromiumArgs() {
  const args = [
    '--headless=new',
    '--disable-gpu',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-default-apps',
    '--autoplay-policy=user-gesture-required',
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

export class Browser {
  // A fresh profile, or `profile` again (a browser restart keeps what the page stored).
  static async launch(chromium, profile) {
    const owned = !profile;
    profile ??= await mkdtemp(join(tmpdir(), 'rambash-chromium-'));
    const browser = await puppeteer.launch({
      executablePath: chromium,
      headless: true,
      args: chromiumArgs(),
      userDataDir: profile,
      protocolTimeout: 60000,
      timeout: 30000,
    });
    return new Browser(browser, profile, owned);
  }

  constructor(browser, profile, owned) {
    this.browser = browser;
    this.profile = profile;
    this.owned = owned;
  }

  // Closes the browser; `keepProfile` leaves its profile for a restart.
  async close({ keepProfile = false } = {}) {
    try {
      await Promise.race([this.browser.close(), sleep(10000)]);
    } finally {
      this.browser.process()?.kill('SIGKILL');
      if (this.owned && !keepProfile) await rm(this.profile, { recursive: true, force: true });
    }
  }

  async removeProfile() {
    await rm(this.profile, { recursive: true, force: true });
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One page of the game in one viewport.
export class Game {
  // The last page opened in each browser (a failing test's screenshot).
  static opened = new Map();

  static async open(browser, url, viewport, { beforeLoad } = {}) {
    const page = await browser.browser.newPage();
    page.setDefaultTimeout(20000);
    page.setDefaultNavigationTimeout(30000);
    const game = new Game(page, url, viewport);
    Game.opened.set(browser, game);
    if (beforeLoad) await beforeLoad(page);
    await page.emulate({ viewport, userAgent: await browser.browser.userAgent() });
    await game.load();
    return game;
  }

  constructor(page, url, viewport) {
    this.page = page;
    this.url = url;
    this.viewport = viewport;
    this.console = []; // {type, text}
    page.on('console', (m) => this.console.push({ type: m.type(), text: m.text() }));
    page.on('pageerror', (e) => this.console.push({ type: 'error', text: 'page error: ' + e.message }));
    page.on('requestfailed', (r) => this.console.push({ type: 'error', text: 'request failed: ' + r.url() }));
  }

  errors() {
    return this.console.filter((m) => m.type === 'error').map((m) => m.text);
  }

  logged(fragment) {
    return this.console.some((m) => m.text.includes(fragment));
  }

  async load() {
    await this.page.goto(this.url, { waitUntil: 'load' });
    await this.waitFor(() => this.page.evaluate(() => window.rambashFirstFrameMs ?? null), 'the first frame', 60000);
  }

  async reload() {
    await this.page.evaluate(() => (window.Module?.rambashSaved ? Module.rambashSaved() : null));
    await this.page.reload({ waitUntil: 'load' });
    await this.waitFor(() => this.page.evaluate(() => window.rambashFirstFrameMs ?? null), 'the first frame', 60000);
  }

  async query(command) {
    const answer = await this.page.evaluate(
      (line) => (window.Module?.ccall ? Module.ccall('rambash_query', 'string', ['string'], [line]) : null),
      JSON.stringify(command),
    );
    return answer ? JSON.parse(answer) : { ok: false, error: 'the game has not started' };
  }

  async scene() {
    return (await this.query({ cmd: 'scene' })).scene;
  }

  async active(name) {
    const a = await this.query({ cmd: 'find', name });
    return a.ok && a.found && a.active;
  }

  async prefs() {
    return (await this.query({ cmd: 'prefs' })).prefs ?? {};
  }

  // Polls `probe` until it gives something other than null/undefined/false.
  async waitFor(probe, what, timeoutMs = 30000) {
    const until = Date.now() + timeoutMs;
    let last;
    for (;;) {
      try {
        last = await probe();
      } catch (e) {
        last = undefined;
        if (Date.now() > until) throw new Error(`waiting for ${what}: ${e.message}`);
      }
      if (last !== null && last !== undefined && last !== false) return last;
      if (Date.now() > until) {
        const scene = await this.scene().catch(() => '?');
        throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what} (scene ${scene})`);
      }
      await sleep(150);
    }
  }

  waitActive(name, timeoutMs = 30000) {
    return this.waitFor(() => this.active(name), `${name} to show`, timeoutMs);
  }

  waitScene(scene, timeoutMs = 40000) {
    return this.waitFor(async () => (await this.scene()) === scene, `the scene ${scene}`, timeoutMs);
  }

  // The object's rectangle in the page's CSS pixels.
  async where(name) {
    const a = await this.query({ cmd: 'where', name });
    if (!a.ok) return null;
    return this.page.evaluate((r) => {
      const c = document.getElementById('canvas');
      const box = c.getBoundingClientRect();
      const sx = box.width / c.width;
      const sy = box.height / c.height;
      return { x: box.left + r.x * sx, y: box.top + r.y * sy, w: r.w * sx, h: r.h * sy };
    }, a);
  }

  // A tap (a click on the desktop) in the middle of a drawn object, once it shows.
  async tap(name, timeoutMs = 30000) {
    const r = await this.waitFor(async () => ((await this.active(name)) ? this.where(name) : null), `${name} to tap`, timeoutMs);
    // A little above the middle: where a banner overlaps a button's lower edge on a short screen,
    // a player taps what is visible of it.
    await this.tapAt(r.x + r.w / 2, r.y + r.h * 0.35);
  }

  // Taps `name` until `done()` holds: a tap may land while a fade or an animation still holds the
  // screen, and a player taps again then too. `done` defaults to the object hiding.
  async tapUntil(name, done, what, timeoutMs = 30000) {
    done ??= async () => !(await this.active(name));
    let tapped = false;
    await this.waitFor(async () => {
      if (tapped && (await done())) return true;
      if (await this.active(name)) {
        const r = await this.where(name);
        if (r) {
          await this.tapAt(r.x + r.w / 2, r.y + r.h * 0.35);
          tapped = true;
          await sleep(700);
          return done();
        }
      }
      return false;
    }, what ?? `${name} to take a tap`, timeoutMs);
  }

  async tapAt(x, y) {
    if (this.viewport.hasTouch) await this.page.touchscreen.tap(x, y);
    else await this.page.mouse.click(x, y);
  }

  // Presses at (x, y), moves by (dx, dy) and holds there for `holdMs`, with a finger or the mouse.
  async drag(x, y, dx, dy, holdMs) {
    const steps = 6;
    if (this.viewport.hasTouch) {
      await this.page.touchscreen.touchStart(x, y);
      for (let i = 1; i <= steps; ++i) await this.page.touchscreen.touchMove(x + (dx * i) / steps, y + (dy * i) / steps);
      await sleep(holdMs);
      await this.page.touchscreen.touchEnd();
    } else {
      await this.page.mouse.move(x, y);
      await this.page.mouse.down();
      for (let i = 1; i <= steps; ++i) await this.page.mouse.move(x + (dx * i) / steps, y + (dy * i) / steps);
      await sleep(holdMs);
      await this.page.mouse.up();
    }
  }

  async playerPosition() {
    return (await this.playerCar())?.position ?? null;
  }

  // The player's car: {position, fields} of its PlayerController, or null outside a battle.
  async playerCar() {
    const a = await this.query({ cmd: 'position', component: 'PlayerController' });
    return a.ok ? a : null;
  }

  async toasts() {
    return (await this.query({ cmd: 'toasts' })).toasts ?? [];
  }

  // The page as the browser shows it when the player switches to another tab, and back.
  async setHidden(hidden) {
    await this.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  }

  async screenshot(path) {
    await this.page.screenshot({ path });
  }
}
