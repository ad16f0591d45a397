// The page's side of the web platform, run by shrine.js before the game starts: the
// persistent data folder, the SVG decoder, the game's arguments and the voices fetched after
// the title. (Sound starts at the player's first touch through SDL and emscripten.)
Module.preRun = Module.preRun || [];
Module.postRun = Module.postRun || [];
// Only our own plugin decodes: the game reads its pictures and sounds itself.
Module.noImageDecoding = true;
Module.noAudioDecoding = true;

// SVGs become images as their package loads, so the game draws any of them at any size at
// once (engine/platform/web/WebSvgDocument.cpp).
Module.shrineSvgs = {};
Module.preloadPlugins = Module.preloadPlugins || [];
Module.preloadPlugins.push({
  canHandle: (name) => name.endsWith('.svg'),
  handle: (bytes, name, onload, onerror) => {
    const text = new TextDecoder().decode(bytes);
    const root = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
    const length = (attribute) => {
      const value = root.getAttribute(attribute);
      return value && !value.endsWith('%') ? parseFloat(value) : NaN;
    };
    let width = length('width');
    let height = length('height');
    const box = (root.getAttribute('viewBox') || '').trim().split(/[\s,]+/).map(parseFloat);
    if (!(width > 0 && height > 0) && box.length === 4) {
      width = box[2];
      height = box[3];
    }
    const image = new Image();
    image.onload = () => {
      Module.shrineSvgs[name] = {image: image, width: width || 0, height: height || 0};
      onload(bytes);
    };
    image.onerror = () => {
      console.error('shrine: the browser cannot draw ' + name);
      onload(bytes);  // the game then says which picture is missing
    };
    image.src = URL.createObjectURL(new Blob([bytes], {type: 'image/svg+xml'}));
  },
});

const pageAddress = new URL(location.href);
Module.arguments = Module.arguments || [];
// One origin for the page and its API; release builds keep their own address.
if (Module.shrineDevelopment) Module.arguments.push('--server', new URL('api/', pageAddress).href);

Module.preRun.push(() => {
  ENV.ICU_DATA = '/icu';
  // The data folder lives in IndexedDB: read it back before the game opens its store.
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('shrine-persistent');
  FS.syncfs(true, (error) => {
    if (error) console.error('shrine: cannot read the browser storage: ' + error);
    removeRunDependency('shrine-persistent');
  });
});

// The voices' package, once the title is on screen.
Module.postRun.push(() => {
  requestAnimationFrame(() => requestAnimationFrame(() => {
    const script = document.createElement('script');
    script.src = 'voices.js';
    document.body.appendChild(script);
  }));
});
