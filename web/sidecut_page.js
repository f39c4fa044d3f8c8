// The page around the game: the Emscripten module's settings, the automation driver's function
// for browser tests (sidecut.command("click tapPlaybtn")), the audio started by the first touch
// and the service worker that keeps the game playable offline.
"use strict";

var Module = {
  canvas: document.getElementById("canvas"),
  print: (text) => console.log(text),
  printErr: (text) => console.log(text),
};

window.sidecut = {
  // Carries out one driver line; returns its answers as objects (one per query line), or
  // throws the driver's error.
  command(line) {
    const text = Module.ccall("sidecut_command", "string", ["string"], [line]);
    const answers = text.split("\n").filter((l) => l.length > 0).map((l) => JSON.parse(l));
    if (answers.length === 1 && answers[0].error !== undefined) {
      throw new Error(answers[0].error.trim());
    }
    return answers;
  },
  // True once the game runs its frames.
  started: false,
};

// Browsers start audio only after a gesture: the first touch, click or key resumes it.
(() => {
  const resume = () => {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === "suspended") {
      audio.resume();
    }
  };
  for (const type of ["touchstart", "touchend", "mousedown", "keydown"]) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  }
})();

// Offline after the first load.
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("sw.js").catch((error) => {
      console.warn("sidecut: no offline copy (" + error + ")");
    });
  });
}
