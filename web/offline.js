// Installs the service worker that keeps the game for offline starts. A new build found on
// an earlier start waits in the browser until no page runs the old one; if it still waits
// when the page starts (a reload keeps the old page's worker), it takes over at once and the
// page starts again on the new build, before the game has done anything.
(function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    return;
  }
  var hadWorker = !!navigator.serviceWorker.controller;
  var restarted = false;
  navigator.serviceWorker.addEventListener('controllerchange', function () {
    // The first worker of a fresh install takes over a page that already runs this build.
    if (hadWorker && !restarted) {
      restarted = true;
      window.location.reload();
    }
  });
  navigator.serviceWorker.register('sw.js').then(function (registration) {
    window.velloranOffline = {registration: registration};
    if (registration.waiting && hadWorker) {
      registration.waiting.postMessage('take-over');
    }
  }, function (error) {
    console.warn('The game cannot be kept for offline starts: ' + error);
  });
})();
