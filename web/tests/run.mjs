// The browser build's tests: node web/tests/run.mjs --site build/web/site --artifacts DIR
// [--chromium PATH] [--only NAME]. Serves the site on a free loopback port, plays it in Debian's
// chromium in phone and desktop viewports, keeps screenshots in the artifacts folder and ends with
// "N passed, N failed". Each test has a time limit; the whole run has one too, and a run that hits
// it says which test hung and exits non-zero.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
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

// The stick's zone is the lower left of the screen: press in it and push up and to the right.
async function driveUntilTheCarMoves(game, push) {
  // Released by the countdown, no longer driving itself to its start spot.
  const car = await game.waitFor(async () => {
    const c = await game.playerCar();
    return c && c.fields.canMove && !c.fields.canMoveToThePoint ? c : null;
  }, 'the fight to begin', 60000);
  const start = car.position;
  const until = Date.now() + 20000;
  for (;;) {
    await push();
    const now = await game.playerPosition();
    const moved = now ? Math.hypot(now[0] - start[0], now[1] - start[1]) : 0;
    if (moved > 0.5) return moved;
    check(Date.now() < until, `the player's car did not move (still at ${JSON.stringify(now)})`);
  }
}

function stickDrag(game) {
  const v = game.viewport;
  return () => game.drag(v.width * 0.16, v.height * 0.78, v.width * 0.06, -v.height * 0.05, 900);
}

// From the first-run message through the mode and arena selection into the garage, where the 200
// coins of the first run buy the first wheels; then into a fight, driven by `push`, and back to the
// menu through the pause panel. Screenshots of the menu and the fight in this viewport.
async function playFirstBattle(game, label, push) {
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
  const moved = await driveUntilTheCarMoves(game, push);
  await game.screenshot(join(artifacts, `${label}-fight.png`));
  await game.tapUntil('UiController/pauseBtn', () => game.active('UiController/GPHomeBtn'));
  await game.tapUntil('UiController/GPHomeBtn', async () => (await game.scene()) !== 'GamePlay', 'the way home', 40000);
  await game.waitFor(async () => {
    if (await game.active('HouseAd/AdCloseBtn')) await game.tap('HouseAd/AdCloseBtn');
    return (await game.scene()) === 'MainMenu';
  }, 'the menu after the battle', 40000);
  return moved;
}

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

function playAndReload(viewportName, push) {
  return async (browser) => {
    const game = await Game.open(browser, base, viewports[viewportName]);
    await playFirstBattle(game, viewportName, push(game));
    const coins = (await game.prefs()).Coins;
    await game.reload();
    await expectProgressKept(game, coins);
    expectNoConsoleErrors(game);
  };
}

const tests = {
  // Touch on a phone held sideways; sound starts with the first tap.
  phoneLandscapePlaysAndKeepsProgress: async (browser) => {
    // Headless chromium counts the page as activated from the start, so the page's audio starts
    // suspended here as it does in a player's browser until the first gesture.
    const game = await Game.open(browser, base, viewports.phoneLandscape, {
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
    check((await audioState()) !== 'running', 'sound played before any gesture');
    await playFirstBattle(game, 'phoneLandscape', stickDrag(game));
    check((await audioState()) === 'running', `sound did not start with the first tap (${await audioState()})`);
    const coins = (await game.prefs()).Coins;
    await game.reload();
    await expectProgressKept(game, coins);
    expectNoConsoleErrors(game);
  },

  phonePortraitPlaysAndKeepsProgress: playAndReload('phonePortrait', stickDrag),

  // The mouse on the stick, then the arrow keys drive on the desktop.
  desktopPlaysWithMouseAndKeys: playAndReload('desktop', (game) => {
    let turn = 0;
    return async () => {
      if (turn++ % 2 === 0) return stickDrag(game)();
      await game.page.keyboard.down('ArrowUp');
      await sleep(900);
      await game.page.keyboard.up('ArrowUp');
    };
  }),
};

const results = [];
const startedAt = Date.now();
const watchdog = setTimeout(() => {
  console.error(`browser tests: the whole run passed its limit of ${totalLimitMs / 1000} s`);
  process.exit(1);
}, totalLimitMs);

for (const [name, test] of Object.entries(tests)) {
  if (only && !name.includes(only)) continue;
  const t0 = Date.now();
  let browser;
  let error;
  try {
    browser = await Browser.launch(chromium);
    await Promise.race([
      test(browser),
      sleep(240000).then(() => {
        throw new Error('the test passed its limit of 240 s');
      }),
    ]);
  } catch (e) {
    error = e;
    // What the page showed when it failed, beside the other screenshots.
    if (Game.last) await Game.last.screenshot(join(artifacts, `${name}-failure.png`)).catch(() => {});
  } finally {
    Game.last = null;
    if (browser) await browser.close().catch(() => {});
  }
  const seconds = ((Date.now() - t0) / 1000).toFixed(1);
  results.push({ name, error });
  if (error) console.log(`FAIL ${name} (${seconds} s): ${error.message}`);
  else console.log(`ok   ${name} (${seconds} s)`);
}

clearTimeout(watchdog);
server.close();
const failed = results.filter((r) => r.error).length;
console.log(`browser tests: ${((Date.now() - startedAt) / 1000).toFixed(0)} s, screenshots in ${artifacts}`);
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 && results.length > 0 ? 0 : 1);
