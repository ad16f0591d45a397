// Under ASYNCIFY (the page's script runner) emscripten's fsync waits for a whole write-out
// to IndexedDB and suspends whatever frame called it, while the browser goes on calling
// frames. The game writes the data folder out after every save itself (WebDataFolder), so
// fsync stays what it is without ASYNCIFY: the in-memory file system is already synced.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS', '$FS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.stream_ops && stream.stream_ops.fsync) return -stream.stream_ops.fsync(stream);
      return 0;
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
});
