// The page around the game: sizes the canvas to the screen's real pixels, turns the
// browser's back into the game's back action, and lets a test read the UI map.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const trace = new URLSearchParams(location.search).has("trace");
  let game = 0;  // the running game, once main() has handed its loop over

  const page = {
    firstFrameMs: null,  // navigation to the first frame on screen (with ?trace)
    lines: [],
  };
  window.velloranPage = page;

  function log(text) {
    page.lines.push(text);
    if (page.lines.length > 200) page.lines.shift();
    if (text.includes("first frame presented") && page.firstFrameMs === null) {
      page.firstFrameMs = performance.now();
    }
    console.log(text);
  }

  window.Module = {
    canvas: canvas,
    print: log,
    printErr: log,
    preRun: [function () {
      if (trace) ENV.VELLORAN_TRACE_FRAMES = "1";
    }],
    onRuntimeInitialized: function () {
      status.remove();
    },
    setStatus: function (text) {
      if (status.isConnected && text) status.textContent = text.replace(/\(.*\)/, "");
    },
  };

  // Called on every frame until main() has handed the game over.
  function watchForGame() {
    if (Module.velloranGame) {
      game = Module.velloranGame;
      started();
    } else {
      requestAnimationFrame(watchForGame);
    }
  }
  requestAnimationFrame(watchForGame);

  function started() {
    // Resizes, turns and moves to a screen of another pixel ratio.
    window.addEventListener("resize", resized);
    watchPixelRatio();
    // One history entry of our own: the back gesture lands on it, the game goes back, and
    // the entry is made again; from home the page is left.
    history.replaceState({ velloran: "home" }, "");
    history.pushState({ velloran: "game" }, "");
    window.addEventListener("popstate", function () {
      if (Module._velloran_back(game)) {
        history.pushState({ velloran: "game" }, "");
      } else {
        history.back();
      }
    });
  }

  function resized() {
    if (game) Module._velloran_canvas_resized(game);
  }

  function watchPixelRatio() {
    const query = matchMedia("(resolution: " + devicePixelRatio + "dppx)");
    query.addEventListener("change", function () {
      resized();
      watchPixelRatio();
    }, { once: true });
  }

  // What is on screen, with rectangles in CSS pixels of the page.
  window.velloranUiMap = function () {
    if (!game) return null;
    return JSON.parse(UTF8ToString(Module._velloran_ui_map(game)));
  };

  // A fault in the game shows in the console with where it happened.
  window.addEventListener("error", function (event) {
    log("velloran: " + (event.error && event.error.stack ? event.error.stack : event.message));
  });

  canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });
})();
