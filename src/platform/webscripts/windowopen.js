// The page's own window.open, as the page calls it, in the page's script world of every frame.
// Where the engine refused the window at once (a page whose scripts may not open windows without
// an action of the user), window.open gives null; the probe in the isolated world hears of it by
// a DOM event and tells the program, which counts and announces the blocked popup. A null that
// the page asked for itself (noopener, noreferrer) is no refusal.
(function () {
    'use strict';
    const open = window.open;
    if (typeof open !== 'function')
        return;
    const ownNull = /(^|[\s,])(noopener|noreferrer)(\s*=\s*(yes|1|true))?\s*($|,)/i;
    window.open = function (url, target, features) {
        const w = open.apply(this, arguments);
        if (!w && !(arguments.length >= 3 && ownNull.test(String(features)))) {
            try {
                window.dispatchEvent(new Event('__cvnwindowrefused'));
            } catch (e) {
            }
        }
        return w;
    };
})();
