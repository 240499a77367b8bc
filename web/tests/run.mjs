// The browser build's tests: node web/tests/run.mjs --site build/web/site --artifacts DIR
// [--chromium PATH] [--only NAME]. Serves the site on a free loopback port, plays it in Debian's
// chromium in phone and desktop viewports, keeps screenshots in the artifacts folder and ends with
// "N passed, N failed". Each test has a time limit; the whole run has one too, and a run that hits
// it says which test hung and exits non-zero.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { availableParallelism } from 'node:os';
import { join, resolve } from 'node:path';
import { serveSite } from '../serve.mjs';
import { Browser, Game, sleep, viewports } from './browser.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const site = resolve(option('--site', 'build/web/site'));
const artifacts = resolve(option('--artifacts', 'build/web/artifacts'));
const only = option('--only', '');
const totalLimitMs = Number(option('--limit-seconds', '900')) * 1000;
const testLimitMs = 300000;
// Up to four browsers at once, no more than the cores: each draws its WebGL in software.
const jobs = Math.max(1, Number(option('--jobs', String(Math.min(4, availableParallelism())))));

function findChromium() {
  const given = option('--chromium', process.env.RAMBASH_CHROMIUM);
  if (given) return given;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  return null;
}

const chromium = findChromium();
if (!chromium) {
  console.error('browser tests: no chromium found (apt-get install chromium, or set RAMBASH_CHROMIUM)');
  process.exit(1);
}
if (!existsSync(join(site, 'rambash.wasm'))) {
  console.error(`browser tests: no build in ${site} (./run web builds it)`);
  process.exit(1);
}
await mkdir(artifacts, { recursive: true });

const server = await serveSite(site, { port: 0, isolated: existsSync(join(site, 'threads')) });
const base = `http://127.0.0.1:${server.address().port}/`;

const check = (ok, message) => {
  if (!ok) throw new Error(message);
};

// Console lines that are the browser's, not the game's: audio API deprecation and GL driver notes.
const harmless = [/ScriptProcessorNode is deprecated/, /GL Driver Message/, /GPU stall due to ReadPixels/];
function expectNoConsoleErrors(game) {
  const errors = game.errors().filter((e) => !harmless.some((h) => h.test(e)));
  check(errors.length === 0, 'the console shows errors:\n  ' + errors.join('\n  '));
}

// Released by the countdown, no longer driving itself to its start spot.
function waitForTheFight(game) {
  return game.waitFor(async () => {
    const c = await game.playerCar();
    return c && c.fields.canMove && !c.fields.canMoveToThePoint ? c : null;
  }, 'the fight to begin', 60000);
}

// Pushes with one kind of input until the player's car has moved half a unit from where it was.
async function expectTheCarToMoveWith(game, how, push) {
  const start = (await game.playerCar()).position;
  const until = Date.now() + 20000;
  for (;;) {
    await push();
    const now = await game.playerPosition();
    const moved = now ? Math.hypot(now[0] - start[0], now[1] - start[1]) : 0;
    if (moved > 0.5) return moved;
    check(Date.now() < until, `the player's car did not move with ${how} (still at ${JSON.stringify(now)})`);
  }
}

// Directions to push a car in, one per try: the diagonal towards the arena's middle first, then the
// same turned by a quarter each further try. Gives [dx, dy] with each -1 or 1, y up.
function diagonalPushes() {
  let tries = 0;
  return ([x, y]) => {
    let d = [x > 0 ? -1 : 1, y > 0 ? -1 : 1];
    for (let i = 0; i < tries % 4; ++i) d = [-d[1], d[0]];
    ++tries;
    return d;
  };
}

// The stick's zone is the lower left of the game's frame (letterboxed on an upright phone): press in it
// and push up and to the right.
function stickDrag(game) {
  return async () => {
    const z = await game.where('UiController/PlayerControlsObj/TouchStick');
    check(z, 'the stick\'s zone is not drawn');
    await game.drag(z.x + z.w * 0.4, z.y + z.h * 0.62, z.w * 0.17, -z.h * 0.09, 900);
  };
}

// From the first-run message through the mode and arena selection into the garage, where the 200
// coins of the first run buy the first wheels; then into a fight, where `drive` moves the car, and
// back to the menu through the pause panel (opened by `pause`). Screenshots of the menu and the
// fight in this viewport.
async function playFirstBattle(game, label, drive, pause) {
  await game.waitScene('MainMenu', 40000);
  await game.waitActive('msgOkBtn');
  await game.screenshot(join(artifacts, `${label}-menu.png`));
  check((await game.prefs()).Coins === 200, 'the first run gives 200 coins');
  await game.tapUntil('msgOkBtn');
  await game.tapUntil('MainMenuPanel/StartBtn', () => game.active('ModeSelectionPanel/modeSelectedBtn'));
  await game.tapUntil('ModeSelectionPanel/modeSelectedBtn', () => game.active('ArenaSelectionPanel/PlayBtn'));
  await game.tapUntil('ArenaSelectionPanel/PlayBtn', () => game.active('ItemSelectionPanel/_wheelBtn'));
  await game.tapUntil('ItemSelectionPanel/_wheelBtn', () => game.active('WheelsBtn_1'));
  await game.tapUntil('WheelsBtn_1', () => game.active('WheelsPanel/PurchaseBtn'));
  // The part panel closes after the purchase.
  await game.tapUntil('WheelsPanel/PurchaseBtn');
  await game.waitFor(async () => (await game.prefs()).Coins === 0, 'the wheels to be paid for', 10000);
  await game.tapUntil('ItemSelectionPanel/selectBtn', async () => (await game.active('LoadingScreenObj')) || (await game.scene()) === 'GamePlay');
  // The loading screen may be followed by the interstitial stand-in.
  await game.waitFor(async () => {
    if (await game.active('HouseAd/AdCloseBtn')) await game.tap('HouseAd/AdCloseBtn');
    return (await game.scene()) === 'GamePlay';
  }, 'the battle to load', 40000);
  await game.tapUntil('UiController/OkBtn', null, 'the objective to be taken', 40000);
  await waitForTheFight(game);
  await drive(game);
  await game.screenshot(join(artifacts, `${label}-fight.png`));
  await pause(game);
  await game.waitActive('PauseCanvas/GPHomeBtn', 10000);
  await game.tapUntil('PauseCanvas/GPHomeBtn', async () => (await game.scene()) !== 'GamePlay', 'the way home', 40000);
  await game.waitFor(async () => {
    if (await game.active('HouseAd/AdCloseBtn')) await game.tap('HouseAd/AdCloseBtn');
    return (await game.scene()) === 'MainMenu';
  }, 'the menu after the battle', 40000);
}

const driveWithTheStick = (game) => expectTheCarToMoveWith(game, 'the on-screen stick', stickDrag(game));
const pauseWithTheButton = (game) =>
  game.tapUntil('UiController/pauseBtn', () => game.active('PauseCanvas/GPHomeBtn'));

// After a reload: no first-run message, the coins as they were, the wheels still owned (the part
// panel offers to fit them rather than to buy them).
async function expectProgressKept(game, coins) {
  await game.waitScene('MainMenu', 40000);
  await sleep(500);
  check(!(await game.active('msgOkBtn')), 'the first-run message showed again after the reload');
  const prefs = await game.prefs();
  check(prefs.Coins === coins, `coins after the reload: ${prefs.Coins}, expected ${coins}`);
  await game.tapUntil('MainMenuPanel/StartBtn', () => game.active('ModeSelectionPanel/modeSelectedBtn'));
  await game.tapUntil('ModeSelectionPanel/modeSelectedBtn', () => game.active('ArenaSelectionPanel/PlayBtn'));
  await game.tapUntil('ArenaSelectionPanel/PlayBtn', () => game.active('ItemSelectionPanel/_wheelBtn'));
  await game.tapUntil('ItemSelectionPanel/_wheelBtn', () => game.active('WheelsBtn_1'));
  await game.tapUntil('WheelsBtn_1', async () => (await game.active('WheelsPanel/SelectBtn')) || game.active('WheelsPanel/PurchaseBtn'));
  await game.waitActive('WheelsPanel/SelectBtn', 10000);
  check(!(await game.active('WheelsPanel/PurchaseBtn')), 'the bought wheels are offered for sale again');
}

// A pad the page's gamepad API reports, moved from the test: window.rambashTestPad.
function installTestPad(page) {
  return page.evaluateOnNewDocument(() => {
    const pad = {
      id: 'Rambash test pad (STANDARD GAMEPAD)',
      index: 0,
      mapping: 'standard',
      connected: true,
      axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
      get timestamp() {
        return performance.now();
      },
    };
    let connected = false;
    navigator.getGamepads = () => [connected ? pad : null, null, null, null];
    window.rambashTestPad = {
      connect() {
        connected = true;
        const e = new Event('gamepadconnected');
        Object.defineProperty(e, 'gamepad', { value: pad });
        window.dispatchEvent(e);
      },
      stick(x, y) {
        pad.axes[0] = x;
        pad.axes[1] = y;
      },
    };
  });
}

async function openOnce(browser, viewport, options, gameArgs = []) {
  const url = base + (gameArgs.length ? '?' + gameArgs.map((a) => 'arg=' + encodeURIComponent(a)).join('&') : '');
  return Game.open(browser, url, viewport, options);
}

const tests = {
  // Touch on a phone held sideways; sound starts with the first tap.
  phoneLandscapePlaysAndKeepsProgress: async (browser) => {
    // Headless chromium counts the page as activated from the start, so the page's audio starts
    // suspended here as it does in a player's browser until the first gesture.
    const game = await openOnce(browser, viewports.phoneLandscape, {
      beforeLoad: (page) =>
        page.evaluateOnNewDocument(() => {
          const Real = window.AudioContext;
          window.AudioContext = window.webkitAudioContext = class extends Real {
            constructor(...a) {
              super(...a);
              this.suspend();
            }
          };
        }),
    });
    const audioState = () => game.page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? 'none');
    await game.waitScene('MainMenu', 40000);
    check((await audioState()) === 'suspended', `before any gesture the sound is ${await audioState()}`);
    await playFirstBattle(game, 'phoneLandscape', driveWithTheStick, pauseWithTheButton);
    check((await audioState()) === 'running', `sound did not start with the first tap (${await audioState()})`);
    const coins = (await game.prefs()).Coins;
    await game.reload();
    await expectProgressKept(game, coins);
    expectNoConsoleErrors(game);
  },

  // Upright: the page hidden mid-fight (another tab, the home screen) pauses the battle; the canvas
  // follows the window and its pixel ratio, also when the phone turns.
  phonePortraitPausesWhenHiddenAndFollowsTheWindow: async (browser) => {
    const game = await openOnce(browser, viewports.phonePortrait);
    await playFirstBattle(game, 'phonePortrait', driveWithTheStick, async (g) => {
      await g.setHidden(true);
      await g.waitActive('PauseCanvas/GPHomeBtn', 10000);
      await g.setHidden(false);
    });
    const coins = (await game.prefs()).Coins;
    await game.reload();
    await expectProgressKept(game, coins);
    const canvasFits = () =>
      game.page.evaluate(() => {
        const c = document.getElementById('canvas');
        const dpr = window.devicePixelRatio;
        return Math.abs(c.width - innerWidth * dpr) <= 1 && Math.abs(c.height - innerHeight * dpr) <= 1
          ? true
          : null;
      });
    await game.waitFor(canvasFits, 'the canvas to fill the upright window', 5000);
    await game.page.setViewport(viewports.phoneLandscape);
    await game.waitFor(canvasFits, 'the canvas to follow the turned window', 10000);
    await game.tapUntil('WheelsPanel/closeBtn', null, 'the part panel to close after the turn', 15000);
    await game.screenshot(join(artifacts, 'phonePortrait-turned.png'));
    expectNoConsoleErrors(game);
  },

  // The mouse on the stick, the arrow keys and a gamepad each drive on the desktop; links open in a
  // new tab.
  desktopPlaysWithMouseKeysAndPad: async (browser) => {
    const game = await openOnce(browser, viewports.desktop, { beforeLoad: installTestPad });
    await game.page.evaluate(() => window.rambashTestPad.connect());
    await playFirstBattle(game, 'desktop', async (g) => {
      await expectTheCarToMoveWith(g, 'the mouse on the stick', stickDrag(g));
      // Each first towards the middle of the arena, away from the wall the car may be against; an
      // obstacle in that way (the tyre stacks beside the middle) turns the next push a quarter round.
      const keysPush = diagonalPushes();
      await expectTheCarToMoveWith(g, 'the arrow keys', async () => {
        const [dx, dy] = keysPush(await g.playerPosition());
        const keys = [dy < 0 ? 'ArrowDown' : 'ArrowUp', dx < 0 ? 'ArrowLeft' : 'ArrowRight'];
        for (const k of keys) await g.page.keyboard.down(k);
        await sleep(900);
        for (const k of keys) await g.page.keyboard.up(k);
      });
      const padPush = diagonalPushes();
      await expectTheCarToMoveWith(g, 'a gamepad', async () => {
        const [dx, dy] = padPush(await g.playerPosition());
        // The pad's stick points down for a positive y.
        await g.page.evaluate((sx, sy) => window.rambashTestPad.stick(sx, sy), 0.7 * dx, -0.7 * dy);
        await sleep(900);
        await g.page.evaluate(() => window.rambashTestPad.stick(0, 0));
      });
    }, pauseWithTheButton);
    const coins = (await game.prefs()).Coins;
    await game.reload();
    await game.waitScene('MainMenu', 40000);
    const opened = browser.browser.waitForTarget((t) => t.url().startsWith('https://'), { timeout: 20000 });
    opened.catch(() => {}); // awaited below; a failed tap must not leave it unhandled
    await game.tap('moreGamesBtn');
    const tab = await opened.catch(() => {
      throw new Error('the link did not open a tab');
    });
    check(tab.type() === 'page' && tab.opener() === game.page.target(), `the link opened as ${tab.type()}`);
    await game.page.bringToFront();
    await expectProgressKept(game, coins);
    expectNoConsoleErrors(game);
  },

  // The built-in driver (--autoplay) plays from the splash through the menus to a won battle on a
  // phone's screen, with the browser's frame loop, clock and input as a player has them.
  phoneLandscapeAutoplayWinsABattle: async (browser) => {
    const game = await openOnce(browser, viewports.phoneLandscape, {}, ['--autoplay', '--seed', '5']);
    await game.waitActive('UiController/GCNextBtn', 200000);
    await game.screenshot(join(artifacts, 'phoneLandscape-won.png'));
    check((await game.prefs()).Coins >= 100, 'a won level pays its 100 coins');
    expectNoConsoleErrors(game);
  },

  // Saves outlive a browser restart; a save the browser refuses is reported as a full disk and the
  // game saves again once it can; a damaged save is moved aside and the game starts afresh.
  savesSurviveRestartsRefusalsAndDamage: async (browser) => {
    let game = await openOnce(browser, viewports.phoneLandscape);
    await game.waitScene('MainMenu', 40000);
    await game.tapUntil('msgOkBtn');
    await game.page.evaluate(() => Module.rambashSaved());
    await browser.close({ keepProfile: true });
    const again = await Browser.launch(chromium, browser.profile);
    try {
      game = await openOnce(again, viewports.phoneLandscape);
      await game.waitScene('MainMenu', 40000);
      await sleep(500);
      check(!(await game.active('msgOkBtn')), 'the first-run message showed again after a browser restart');
      check((await game.prefs()).Coins === 200, 'the coins were lost in a browser restart');

      // The browser's storage refuses every write (its quota is used up).
      await game.page.evaluate(() => {
        window.rambashRealPut = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function () {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
      });
      await game.tapUntil('MainMenuPanel/StartBtn', () => game.active('ModeSelectionPanel/modeSelectedBtn'));
      await game.tapUntil('ModeSelectionPanel/modeSelectedBtn', () => game.active('ArenaSelectionPanel/PlayBtn'));
      await game.waitFor(() => game.logged('database or disk is full'), 'the refused save to be reported', 10000);
      check(
        game.errors().some((e) => e.includes('Cannot save preferences to /data/prefs.sqlite: database or disk is full')),
        'the refused save is not reported as a full disk is: ' + game.errors().join(' | '),
      );
      // The menu says it in its notice panel, which OK closes.
      const noticeText = async () => (await game.query({ cmd: 'text', name: 'NoticePanel/noticeText' })).text ?? '';
      await game.waitFor(
        async () => (await game.active('NoticePanel')) && (await noticeText()).startsWith('Progress could not be saved'),
        'the player to be told',
        5000,
      );
      await game.screenshot(join(artifacts, 'saves-refused.png'));
      await game.page.evaluate(() => {
        IDBObjectStore.prototype.put = window.rambashRealPut;
      });
      await game.tapUntil('NoticePanel/noticeOkBtn');
      await game.tapUntil('ArenaSelectionPanel/PlayBtn', () => game.active('ItemSelectionPanel/_wheelBtn'));
      await game.waitFor(() => game.logged('Preferences are saved again'), 'the game to save again', 10000);

      // A damaged file in the page's storage.
      await game.page.evaluate(
        () =>
          new Promise((resolve, reject) => {
            for (const f of ['prefs.sqlite-wal', 'prefs.sqlite-shm']) if (FS.analyzePath('/data/' + f).exists) FS.unlink('/data/' + f);
            FS.writeFile('/data/prefs.sqlite', 'this is not a database, only some words in its place');
            FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
          }),
      );
      game.console.length = 0;
      await game.page.reload({ waitUntil: 'load' });
      await game.waitScene('MainMenu', 40000);
      await game.waitFor(() => game.logged('moved it aside to /data/prefs.sqlite.corrupt-'), 'the damaged save to be moved aside', 10000);
      const aside = await game.page.evaluate(() => FS.readdir('/data').filter((f) => f.startsWith('prefs.sqlite.corrupt-')));
      check(aside.length === 1, 'the damaged file is not kept beside the new one: ' + aside);
      await game.waitActive('NoticePanel');
      check(
        ((await game.query({ cmd: 'text', name: 'NoticePanel/noticeText' })).text ?? '').startsWith('Saved progress could not be read'),
        'the damaged save is not told in the menu',
      );
      await game.waitActive('msgOkBtn');
      check((await game.prefs()).Coins === 200, 'a fresh save starts with the first-run coins');
    } finally {
      await again.close();
      await browser.removeProfile();
    }
  },
};

// A stray promise of a failed test must not end the run without its summary.
process.on('unhandledRejection', (e) => console.log(`(ignored after its test ended: ${e?.message ?? e})`));

const results = [];
const startedAt = Date.now();
const watchdog = setTimeout(() => {
  console.error(`browser tests: the whole run passed its limit of ${totalLimitMs / 1000} s`);
  process.exit(1);
}, totalLimitMs);

async function runOne(name, test) {
  const t0 = Date.now();
  let browser;
  let error;
  try {
    browser = await Browser.launch(chromium);
    await Promise.race([
      test(browser),
      sleep(testLimitMs).then(() => {
        throw new Error(`the test passed its limit of ${testLimitMs / 1000} s`);
      }),
    ]);
  } catch (e) {
    error = e;
    // What the page showed when it failed, beside the other screenshots.
    const game = Game.opened.get(browser);
    if (game) await game.screenshot(join(artifacts, `${name}-failure.png`)).catch(() => {});
  } finally {
    if (browser) await browser.close().catch(() => {});
  }
  const seconds = ((Date.now() - t0) / 1000).toFixed(1);
  results.push({ name, error });
  if (error) console.log(`FAIL ${name} (${seconds} s): ${error.message}`);
  else console.log(`ok   ${name} (${seconds} s)`);
}

// A few browsers at once: most of a test is waiting for game time to pass.
const queue = Object.entries(tests).filter(([name]) => !only || name.includes(only));
await Promise.all(
  Array.from({ length: Math.min(jobs, queue.length) }, async () => {
    while (queue.length) await runOne(...queue.shift());
  }),
);

clearTimeout(watchdog);
server.close();
const failed = results.filter((r) => r.error).length;
console.log(`browser tests: ${((Date.now() - startedAt) / 1000).toFixed(0)} s, screenshots in ${artifacts}`);
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 && results.length > 0 ? 0 : 1);
