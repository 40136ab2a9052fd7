// The player's data directory in the browser. While the game runs it lives in the wasm file
// system's memory; before the game starts it is filled from IndexedDB, and after every save
// it is copied back whole in one readwrite transaction. IndexedDB commits a transaction
// entirely or not at all, and a copy is only asked for between whole saves, so a page closed
// during a copy leaves the database with the old save or the new one, never a mix or nothing.
//
// Emscripten's IDBFS does the same copy by file timestamps, but drops the errors of its
// transaction (a full quota is never reported): a save would be reported as saved when the
// browser refused it. Hence this small store of its own.
Module.velloranStorage = (function () {
  var DIR = '/home/web_user/velloran';
  var DB_NAME = 'velloran';
  var STORE = 'files';
  // The answers the game understands (WebFiles::Answer).
  var LASTING = 0, FULL = 1, REFUSED = 2, FAILED = 3;

  var db = null;       // a Promise of the open database
  var loaded = false;  // the directory was filled from the database
  var answers = Promise.resolve();  // answers are given in the order the copies were asked

  function answerFor(error) {
    var name = error && error.name;
    if (name === 'QuotaExceededError') return FULL;
    if (name === 'SecurityError' || name === 'InvalidStateError' || name === 'NotAllowedError') return REFUSED;
    return FAILED;
  }

  function open() {
    if (db) return db;
    db = new Promise(function (resolve, reject) {
      var request;
      try {
        request = indexedDB.open(DB_NAME, 1);
      } catch (e) {
        reject(e);
        return;
      }
      request.onupgradeneeded = function () { request.result.createObjectStore(STORE); };
      request.onsuccess = function () {
        var opened = request.result;
        // Site data cleared or the browser closing the database: open it again next time.
        opened.onclose = function () { db = null; };
        opened.onversionchange = function () { opened.close(); db = null; };
        resolve(opened);
      };
      request.onerror = function () { reject(request.error); };
      request.onblocked = function () { reject(new DOMException('blocked', 'InvalidStateError')); };
    });
    db.catch(function () { db = null; });
    return db;
  }

  function load() {
    FS.mkdirTree(DIR);
    addRunDependency('velloran-storage');
    var started = function () { removeRunDependency('velloran-storage'); };
    open().then(function (opened) {
      var transaction = opened.transaction(STORE, 'readonly');
      var store = transaction.objectStore(STORE);
      var keys = store.getAllKeys();
      var values = store.getAll();
      transaction.oncomplete = function () {
        for (var i = 0; i < keys.result.length; i++) {
          FS.writeFile(DIR + '/' + keys.result[i], values.result[i]);
        }
        loaded = true;
        started();
      };
      transaction.onabort = function () {
        err('Could not read the saved game: ' + transaction.error);
        started();
      };
    }, function (error) {
      // The game still starts, but nothing it saves may replace what the database may hold.
      err('Could not open the saved game: ' + error);
      started();
    });
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) { storage.persisted = granted; }, function () {});
    }
  }

  // The regular files of the directory as they are now.
  function snapshot() {
    var files = [];
    FS.readdir(DIR).forEach(function (name) {
      var path = DIR + '/' + name;
      if (name !== '.' && name !== '..' && FS.isFile(FS.stat(path).mode)) {
        files.push([name, FS.readFile(path)]);
      }
    });
    return files;
  }

  function write(files) {
    return open().then(function (opened) {
      return new Promise(function (resolve) {
        var transaction;
        try {
          transaction = opened.transaction(STORE, 'readwrite');
          var store = transaction.objectStore(STORE);
          store.clear();
          files.forEach(function (file) { store.put(file[1], file[0]); });
        } catch (e) {
          if (transaction) transaction.abort();
          resolve(answerFor(e));
          return;
        }
        transaction.oncomplete = function () { resolve(LASTING); };
        transaction.onabort = function () { resolve(answerFor(transaction.error)); };
      });
    }, answerFor);
  }

  // Copies the directory as it stands now; `answered` gets LASTING once it is in the
  // database, else why not.
  function copy(answered) {
    var result;
    if (!loaded) {
      result = Promise.resolve(REFUSED);
    } else {
      var files;
      try {
        files = snapshot();
      } catch (e) {
        files = null;
      }
      result = files ? write(files) : Promise.resolve(FAILED);
    }
    answers = answers.then(function () { return result; }).then(function (answer) {
      storage.copies++;
      if (answer !== LASTING) storage.refusals++;
      answered(answer);
    });
  }

  var storage = {dir: DIR, copy: copy, persisted: null, copies: 0, refusals: 0};
  Module.preRun = [].concat(Module.preRun || [], [load]);
  return storage;
})();
