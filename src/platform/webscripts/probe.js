// The page probe. It runs in an isolated world of every frame of a page, where the page's own
// scripts cannot reach it. The top frame talks to the program through the web channel; a frame
// talks to its parent by window messages that carry the page's secret, and each parent relays
// towards the top. Our message listener runs first and swallows our messages, so page scripts
// neither see the secret nor can forge a message. Frames of the parent's origin are read
// directly; only cross-origin frames are asked by message.
//
// Everything the probe writes into a page is made of DOM nodes whose text is set as text:
// page text and search terms never become markup.
//
// Only events the user made (isTrusted) are reported as the user's: a page can dispatch a
// mousemove of its own over any element, and the program takes the element under the pointer
// for the one the user acted on. Every text and address a report carries is bounded, so that
// a page cannot hand the program megabytes to work through; the program cuts at the same
// bounds (platform/webdocument.h) in case a report exceeds them.
(function () {
    'use strict';
    if (window.__cvnProbe)
        return;

    const SECRET = '@@SECRET@@';
    const IS_TOP = window === window.top;
    const FRAME_KEY = randomKey();
    const HOVER_OUTER = 2000;
    const HIT_OUTER = 10000;
    const LINK_TEXT = 300;
    const INNER_TEXT = 2000;
    const SCRIPT_TEXT = 2000; // an element's onclick and onkeypress scripts
    const TITLE_TEXT = 4096; // document titles
    const NAME_TEXT = 1000; // tag and frame names, targets, types, cursors, alternative texts
    const ADDRESS = 2 * 1024 * 1024; // the engine's longest address; a longer one is left out

    function randomKey() {
        const a = new Uint32Array(2);
        crypto.getRandomValues(a);
        return a[0].toString(36) + a[1].toString(36);
    }

    function cap(text, limit) {
        text = text == null ? '' : String(text);
        return text.length > limit ? text.slice(0, limit) : text;
    }

    function nameText(text) {
        return cap(text, NAME_TEXT);
    }

    // An address, or '' for one longer than any the engine goes to (a cut one would be wrong).
    function address(text) {
        text = text == null ? '' : String(text);
        return text.length > ADDRESS ? '' : text;
    }

    function upperTag(el) {
        return el && el.tagName ? nameText(el.tagName).toUpperCase() : '';
    }

    // An empty (or blank) href names no address: the engine reads it as the page itself, and a
    // link that only runs its onclick script would seem to lead there.
    function blankHref(el) {
        const raw = el.getAttribute ? el.getAttribute('href') : null;
        return raw !== null && String(raw).trim() === '';
    }

    function hrefOf(el) {
        const h = el.href;
        if (typeof h === 'string')
            return blankHref(el) ? '' : address(h);
        return h && typeof h.baseVal === 'string' ? address(h.baseVal) : '';
    }

    function attribute(el, attr, limit) {
        return el.getAttribute ? cap(el.getAttribute(attr) || '', limit) : '';
    }

    // Elements reported to the program, so that later commands can name them.
    const refs = new Map();
    const ids = new WeakMap();
    let nextId = 1;

    function refOf(el) {
        if (!el)
            return '';
        let id = ids.get(el);
        if (!id) {
            id = nextId++;
            ids.set(el, id);
            refs.set(id, new WeakRef(el));
        }
        return FRAME_KEY + ':' + id;
    }

    function elementOf(ref) {
        if (typeof ref !== 'string')
            return null;
        const i = ref.lastIndexOf(':');
        if (i < 0 || ref.slice(0, i) !== FRAME_KEY)
            return null;
        const w = refs.get(Number(ref.slice(i + 1)));
        return w ? w.deref() || null : null;
    }

    function frameElements(doc) {
        try {
            return Array.from(doc.querySelectorAll('iframe, frame'));
        } catch (e) {
            return [];
        }
    }

    function childDocument(frameEl) {
        try {
            const d = frameEl.contentDocument;
            return d && d.documentElement ? d : null;
        } catch (e) {
            return null;
        }
    }

    // ---- messages between frames -------------------------------------------------------------

    const pending = new Map();
    let nextRequest = 1;

    function post(win, msg) {
        msg.__cvn = SECRET;
        try {
            win.postMessage(msg, '*');
        } catch (e) {
        }
    }

    function askChild(win, op, args, deadline) {
        return new Promise(function (resolve) {
            const id = nextRequest++;
            const timer = setTimeout(function () {
                pending.delete(id);
                resolve(null);
            }, Math.max(20, deadline - Date.now()));
            pending.set(id, function (result) {
                clearTimeout(timer);
                resolve(result);
            });
            // A frame below answers a little before our own wait ends, with what it has by then.
            post(win, { kind: 'req', id: id, op: op, args: args, deadline: deadline - 150 });
        });
    }

    // A frame answers the frames above it: its parent, or a frame further up that reads the
    // frames between directly (they are of its own origin).
    function isAncestor(win) {
        let w = window;
        for (let i = 0; i < 64 && w !== w.parent; i++) {
            w = w.parent;
            if (w === win)
                return true;
        }
        return false;
    }

    window.addEventListener('message', function (e) {
        const d = e.data;
        if (!e.isTrusted || !d || typeof d !== 'object' || d.__cvn !== SECRET)
            return;
        e.stopImmediatePropagation();
        try {
            if (d.kind === 'req' && !IS_TOP && isAncestor(e.source)) {
                runOperation(d.op, d.args || {}, Number(d.deadline) || Date.now() + 1000)
                    .then(function (result) {
                        post(e.source, { kind: 'rep', id: d.id, result: result });
                    });
            } else if (d.kind === 'rep') {
                const done = pending.get(d.id);
                if (done) {
                    pending.delete(d.id);
                    done(d.result);
                }
            } else if (d.kind === 'hover') {
                relayHover(d.info, e.source);
            } else if (d.kind === 'action') {
                relayAction(d.info, e.source);
            } else if (d.kind === 'refused') {
                windowRefused();
            } else if (d.kind === 'key') {
                relayKey(d.activates, e.source);
            }
        } catch (err) {
        }
    }, true);

    // ---- the top frame's line to the program ---------------------------------------------------

    let bridge = null;
    const queued = [];

    // Calls a method of the program's bridge with exactly the arguments given.
    function toProgram(method) {
        if (!IS_TOP)
            return;
        const args = Array.prototype.slice.call(arguments, 1);
        if (bridge) {
            bridge[method].apply(bridge, args);
        } else if (queued.length < 200) {
            queued.push([method, args]);
        }
    }

    function connect(tries) {
        if (typeof QWebChannel === 'function' && window.qt && qt.webChannelTransport) {
            new QWebChannel(qt.webChannelTransport, function (channel) {
                bridge = channel.objects.cvnBridge;
                while (queued.length) {
                    const q = queued.shift();
                    bridge[q[0]].apply(bridge, q[1]);
                }
                bridge.readyState(document.readyState, location.href);
            });
        } else if (tries < 100) {
            setTimeout(function () {
                connect(tries + 1);
            }, 20);
        }
    }

    // A window.open of the page that the engine refused (windowopen.js, in the page's world),
    // here or in a frame below: the top frame tells the program.
    function windowRefused() {
        if (IS_TOP)
            toProgram('windowRefused');
        else
            post(window.parent, { kind: 'refused' });
    }
    window.addEventListener('__cvnwindowrefused', function (e) {
        e.stopImmediatePropagation();
        windowRefused();
    }, true);

    // ---- describing one element ----------------------------------------------------------------

    function cursorOf(el) {
        try {
            return nameText(getComputedStyle(el).cursor || '');
        } catch (e) {
            return '';
        }
    }

    // The parent's outer HTML, only when the element's own first 1,000 characters (line breaks
    // removed) name no link ("<A "), no address ("HTTP") and no onclick script: the program's
    // real-domain strip then tries the parent, and the parent's HTML is not serialised for
    // nothing on every move.
    function parentHtmlIfNeeded(el, outerLimit) {
        const p = el.parentElement;
        if (!p || upperTag(el) === 'BODY')
            return '';
        const own = String(el.outerHTML || '').trim().slice(0, 1000).replace(/[\r\n]/g, '').toUpperCase();
        if (own.indexOf('<A ') >= 0 || own.indexOf('HTTP') >= 0 || own.indexOf('ONCLICK') >= 0)
            return '';
        return cap(p.outerHTML, outerLimit);
    }

    function describe(el, outerLimit) {
        const tag = upperTag(el);
        const doc = el.ownerDocument;
        const info = {
            tag: tag,
            ref: refOf(el),
            href: '',
            anchorHref: '',
            anchorTarget: '',
            imageSrc: '',
            cursor: cursorOf(el),
            cursors: [],
            ancestorTags: [],
            outerHtml: cap(el.outerHTML, outerLimit),
            parentOuterHtml: parentHtmlIfNeeded(el, outerLimit),
            onClick: attribute(el, 'onclick', SCRIPT_TEXT),
            documentUrl: doc ? address(doc.URL) : '',
            documentTitle: doc ? cap(doc.title, TITLE_TEXT) : '',
            editable: !!el.isContentEditable || tag === 'INPUT' || tag === 'TEXTAREA',
            frames: []
        };
        if ((tag === 'A' || tag === 'AREA' || tag === 'LINK') && hrefOf(el).trim())
            info.href = hrefOf(el);
        if ((tag === 'A' || tag === 'AREA') && blankHref(el))
            info.emptyLink = true;
        if (tag === 'IMG')
            info.imageSrc = address(el.currentSrc || el.src || '');
        // A content-editable element with something in it offers its editing commands.
        if (el.isContentEditable)
            info.editableHasContent = String(el.innerHTML || '').trim().length > 0;
        if (tag === 'OBJECT')
            info.codeBase = address(el.getAttribute('codebase') || '');
        if (tag === 'IFRAME' || tag === 'FRAME')
            info.frameSrc = address(el.src || '');
        info.cursors.push(info.cursor);
        let anchorSeen = false;
        let p = el.parentElement;
        for (let i = 0; p && i < 8; i++, p = p.parentElement) {
            const t = upperTag(p);
            info.ancestorTags.push(t);
            if (i < 3)
                info.cursors.push(cursorOf(p));
            if (t === 'A' && !anchorSeen) {
                anchorSeen = true;
                const h = hrefOf(p);
                if (h.trim()) {
                    info.anchorHref = h;
                    info.anchorTarget = nameText(p.target || '');
                } else if (blankHref(p)) {
                    info.emptyLink = true;
                }
            }
        }
        return info;
    }

    // ---- the pointer ---------------------------------------------------------------------------

    let lastMove = null;
    let lastSentElement = null;
    let lastSentAt = 0;
    let trailing = 0;

    function sendHover() {
        trailing = 0;
        if (!lastMove || !lastMove.el || !lastMove.el.tagName)
            return;
        lastSentElement = lastMove.el;
        lastSentAt = Date.now();
        const info = describe(lastMove.el, HOVER_OUTER);
        info.x = lastMove.x;
        info.y = lastMove.y;
        info.rootUrl = address(location.href);
        if (IS_TOP)
            toProgram('hover', JSON.stringify(info));
        else
            post(window.parent, { kind: 'hover', info: info });
    }

    window.addEventListener('mousemove', function (e) {
        if (!e.isTrusted)
            return; // the page's own event: the pointer did not go there
        lastMove = { x: e.clientX, y: e.clientY, el: e.target };
        if (e.target !== lastSentElement || Date.now() - lastSentAt > 100)
            sendHover();
        else if (!trailing)
            trailing = setTimeout(sendHover, 100);
    }, { capture: true, passive: true });

    function relayHover(info, source) {
        if (!info || typeof info !== 'object')
            return;
        const frameEl = frameElements(document).find(function (f) {
            return f.contentWindow === source;
        });
        if (!frameEl)
            return; // only our own child frames report here
        const r = frameEl.getBoundingClientRect();
        info.x = Number(info.x) + r.left + frameEl.clientLeft;
        info.y = Number(info.y) + r.top + frameEl.clientTop;
        info.frames = [{ tag: upperTag(frameEl), name: nameText(frameEl.name || ''), src: address(frameEl.src || ''), url: address(info.rootUrl || '') }]
            .concat(Array.isArray(info.frames) ? info.frames : []);
        info.rootUrl = address(location.href);
        if (IS_TOP)
            toProgram('hover', JSON.stringify(info));
        else
            post(window.parent, { kind: 'hover', info: info });
    }

    // ---- what the user acted on ----------------------------------------------------------------
    // Every document reports the element of the user's last click or key press (and how many
    // frames it holds) when it is ready and at each such action, so that the program knows
    // synchronously what the user acted on when the page asks for a new window. Only events the
    // user made count: the focus is not what the user clicked, since a page's script can move it
    // anywhere (to a hidden link, say), and a page can dispatch clicks of its own. A press in a
    // frame makes the frame element its parent's element, as it would take the focus there. The
    // report leaves before the page's own handlers of the event run: our listener on the window
    // was added before any of the page's scripts ran. Frames report through their parents, which
    // put their own frame index in front of the path.

    let acted = null; // { el, at }: the element of the user's last action here, and its time

    function actionInfo() {
        const el = acted ? acted.el : null;
        return {
            tag: el ? upperTag(el) : '',
            markup: el ? cap(el.outerHTML || '', HOVER_OUTER) : '',
            at: acted ? acted.at : 0,
            frames: frameElements(document).length,
            path: []
        };
    }

    function sendAction() {
        const info = actionInfo();
        if (IS_TOP)
            toProgram('action', JSON.stringify(info));
        else
            post(window.parent, { kind: 'action', info: info });
    }

    function relayAction(info, source) {
        if (!info || typeof info !== 'object' || !Array.isArray(info.path))
            return;
        const frames = frameElements(document);
        const index = frames.findIndex(function (f) {
            return f.contentWindow === source;
        });
        if (index < 0)
            return; // only our own child frames report here
        // An action in the frame later than any here: here the user acted on the frame. A report
        // that arrives after a later action here (messages between frames take their time)
        // changes nothing.
        const at = Number(info.at) || 0;
        if (info.path.length === 0 && at > 0 && (!acted || at > acted.at)) {
            acted = { el: frames[index], at: at };
            sendAction();
        }
        info.path = [index].concat(info.path);
        if (IS_TOP)
            toProgram('action', JSON.stringify(info));
        else
            post(window.parent, { kind: 'action', info: info });
    }

    function onUserAction(e) {
        if (!e.isTrusted)
            return; // the page's own event: the user did not act
        const t = e.target;
        if (!t || t.nodeType !== 1)
            return;
        acted = { el: t, at: Date.now() };
        sendAction();
    }
    ['mousedown', 'click', 'keydown'].forEach(function (type) {
        window.addEventListener(type, onUserAction, { capture: true, passive: true });
    });
    if (document.readyState === 'loading')
        document.addEventListener('DOMContentLoaded', sendAction);
    else
        setTimeout(sendAction, 0);

    // ---- the user's keys -----------------------------------------------------------------------
    // The engine takes any key press for the user's action, and so may a page's window.open in
    // its key handlers. A key press is the user's request for a window only where the key
    // activates the focused element itself: Enter on a link, Enter or Space on a button, one the
    // user can see, that got the focus from the user's own click or Tab. Each document tells at
    // each key press whether it is such a key (the program takes every other key press for none,
    // a report that never came too); the report leaves before the page's own handlers of the key
    // run. A frame's report goes through its parent, which adds whether it shows the frame.
    //
    // The focus the user gives: the focus the engine moves in the default action of the user's
    // mousedown or Tab, after the page's handlers of that event ran (its dispatch is over) and
    // did not cancel it; only the first focus change that follows. A focus the page's script
    // gives (focus() or a cancelled press) is never the user's, also when the page's handler of
    // the user's press gives it.

    let userFocus = null; // the element that got the focus from the user's own click or Tab
    let focusCause = null; // the user's last mousedown or Tab keydown, until the next focus change

    // The press's own focus change comes in the task of the press: a later one is not its.
    function takeFocusCause(e) {
        focusCause = e;
        setTimeout(function () {
            if (focusCause === e)
                focusCause = null;
        }, 0);
    }

    window.addEventListener('mousedown', function (e) {
        if (e.isTrusted)
            takeFocusCause(e);
    }, { capture: true, passive: true });

    window.addEventListener('focusin', function (e) {
        if (!e.isTrusted)
            return; // the page's own event: the focus did not move
        const t = e.target;
        const cause = focusCause;
        focusCause = null;
        const byUser = !!cause && cause.eventPhase === 0 && !cause.defaultPrevented && t && t.nodeType === 1 &&
            (cause.type === 'keydown' || (cause.target && cause.target.nodeType === 1 && t.contains(cause.target)));
        if (byUser)
            userFocus = t;
        else if (t !== userFocus)
            userFocus = null; // the same element again (the window was away) keeps what it had
    }, true);

    // Whether the key activates the element itself: a link follows Enter, a button Enter or Space.
    function keyActivates(el, key) {
        const tag = upperTag(el);
        if (tag === 'A' || tag === 'AREA')
            return key === 'Enter' && el.hasAttribute('href');
        const button = tag === 'BUTTON' ||
            (tag === 'INPUT' && /^(button|submit|reset|image)$/i.test(String(el.type || '')));
        return button && !el.disabled && (key === 'Enter' || key === ' ');
    }

    // Whether the user can see the element in its document's view: a box of some size in the
    // view, not made invisible or (nearly) transparent, and not covered at the middle of its part
    // in the view.
    function userCanSee(el) {
        const doc = el.ownerDocument;
        const win = doc && doc.defaultView;
        if (!win)
            return false;
        let depth = 0;
        for (let n = el; n && n.nodeType === 1 && depth < 256; n = n.parentElement, depth++) {
            const s = win.getComputedStyle(n);
            if (!s || s.display === 'none' || Number(s.opacity) < 0.1)
                return false;
            if (n === el && s.visibility !== 'visible')
                return false;
        }
        const r = el.getBoundingClientRect();
        const left = Math.max(r.left, 0);
        const top = Math.max(r.top, 0);
        const right = Math.min(r.right, win.innerWidth);
        const bottom = Math.min(r.bottom, win.innerHeight);
        if (right - left < 2 || bottom - top < 2)
            return false;
        const hit = doc.elementFromPoint((left + right) / 2, (top + bottom) / 2);
        return !!hit && (hit === el || el.contains(hit));
    }

    function sendKey(activates) {
        if (IS_TOP)
            toProgram('keyPress', !!activates);
        else
            post(window.parent, { kind: 'key', activates: !!activates });
    }

    function relayKey(activates, source) {
        const frameEl = frameElements(document).find(function (f) {
            return f.contentWindow === source;
        });
        if (!frameEl)
            return; // only our own child frames report here
        sendKey(activates === true && userCanSee(frameEl));
    }

    window.addEventListener('keydown', function (e) {
        if (!e.isTrusted)
            return; // the page's own event: the user pressed nothing
        if (e.key === 'Tab')
            takeFocusCause(e);
        else
            focusCause = null;
        let activates = false;
        try {
            const el = document.activeElement;
            activates = !!el && el === userFocus && e.target === el && !e.isComposing && keyActivates(el, e.key) &&
                userCanSee(el);
        } catch (err) {
        }
        sendKey(activates);
    }, { capture: true, passive: true });

    // ---- the element at a point ----------------------------------------------------------------

    function hitIn(doc, x, y, deadline) {
        const el = doc.elementFromPoint(x, y);
        if (!el)
            return Promise.resolve(null);
        const tag = upperTag(el);
        if (tag !== 'IFRAME' && tag !== 'FRAME')
            return Promise.resolve(Object.assign(describe(el, HIT_OUTER), { rootUrl: address(doc.URL) }));
        const r = el.getBoundingClientRect();
        const cx = x - r.left - el.clientLeft;
        const cy = y - r.top - el.clientTop;
        const hop = { tag: tag, name: nameText(el.name || ''), src: address(el.src || ''), url: '' };
        const own = Object.assign(describe(el, HIT_OUTER), { rootUrl: address(doc.URL) });
        const cd = childDocument(el);
        const inner = cd ? hitIn(cd, cx, cy, deadline)
                         : el.contentWindow ? askChild(el.contentWindow, 'hit', { x: cx, y: cy }, deadline)
                                            : Promise.resolve(null);
        return inner.then(function (res) {
            if (!res || !res.tag)
                return own;
            hop.url = address(res.rootUrl || '');
            res.frames = [hop].concat(Array.isArray(res.frames) ? res.frames : []);
            res.rootUrl = address(doc.URL);
            return res;
        });
    }

    // ---- snapshots -----------------------------------------------------------------------------

    const PART = { links: 1, images: 2, embeds: 4, frames: 8, feeds: 16, text: 32, markup: 64, selection: 128, focus: 256, metrics: 512 };

    function textOf(el) {
        return (el.textContent || '').replace(/\s+/g, ' ').trim();
    }

    function collect(doc, a) {
        const parts = Number(a.parts) || 0;
        const win = doc.defaultView;
        const textLimit = Number(a.textLimit) || 0;
        const d = {
            url: address(doc.URL), title: cap(doc.title, TITLE_TEXT), baseUrl: address(doc.baseURI), readyState: doc.readyState
        };
        if (parts & PART.links) {
            d.links = Array.from(doc.links).map(function (el) {
                return {
                    href: hrefOf(el), text: cap(textOf(el), LINK_TEXT), target: el.target && typeof el.target === 'string' ? nameText(el.target) : '',
                    tag: upperTag(el), type: nameText(el.type), rel: nameText(el.rel), ref: refOf(el)
                };
            });
        }
        if (parts & PART.images) {
            d.images = Array.from(doc.images).map(function (el) {
                const a = el.closest('a[href]');
                return {
                    src: address(el.currentSrc || el.src), alt: nameText(el.alt), longDesc: address(el.longDesc),
                    width: el.width || 0, height: el.height || 0, naturalWidth: el.naturalWidth || 0,
                    naturalHeight: el.naturalHeight || 0, enclosingHref: a ? hrefOf(a) : '', ref: refOf(el)
                };
            });
        }
        if (parts & PART.embeds) {
            d.embeds = Array.from(doc.querySelectorAll('embed, object')).map(function (el) {
                const tag = upperTag(el);
                return {
                    tag: tag, src: address(tag === 'OBJECT' ? el.data : el.src), type: nameText(el.type),
                    classId: attribute(el, 'classid', NAME_TEXT), codeBase: address(el.getAttribute('codebase')),
                    width: el.offsetWidth || 0, height: el.offsetHeight || 0, ref: refOf(el)
                };
            });
        }
        if (parts & PART.frames) {
            d.frames = frameElements(doc).map(function (el) {
                const r = el.getBoundingClientRect();
                return {
                    tag: upperTag(el), name: nameText(el.name), src: address(el.src), x: Math.round(r.left), y: Math.round(r.top),
                    w: Math.round(r.width), h: Math.round(r.height), visible: r.width > 0 && r.height > 0, ref: refOf(el)
                };
            });
        }
        if (parts & PART.feeds) {
            d.feeds = Array.from(doc.querySelectorAll('link[rel~="alternate" i][href]')).filter(function (el) {
                return /(rss|atom|rdf)/i.test(el.type || '');
            }).map(function (el) {
                return { href: address(el.href), title: cap(el.title, TITLE_TEXT), type: nameText(el.type) };
            });
        }
        if (parts & PART.text) {
            const t = doc.body ? doc.body.innerText : (doc.documentElement ? doc.documentElement.textContent : '');
            d.textCapped = t.length > textLimit;
            d.bodyText = cap(t, textLimit);
        }
        if (parts & PART.markup) {
            const m = doc.documentElement ? doc.documentElement.outerHTML : '';
            const limit = Number(a.markupLimit) || 0;
            d.markupCapped = m.length > limit;
            d.bodyMarkup = cap(m, limit);
        }
        if (parts & PART.selection) {
            try {
                d.selection = cap(win.getSelection(), textLimit);
            } catch (e) {
                d.selection = '';
            }
        }
        if (parts & PART.focus) {
            const el = doc.activeElement;
            d.focused = { tag: '' };
            if (el && el !== doc.body && el !== doc.documentElement) {
                const tag = upperTag(el);
                const text = cap(el.innerText || '', INNER_TEXT);
                d.focused = {
                    tag: tag, type: el.type && typeof el.type === 'string' ? nameText(el.type) : '',
                    value: typeof el.value === 'string' ? cap(el.value, INNER_TEXT) : '',
                    innerText: text, outerText: text, href: hrefOf(el),
                    onClick: attribute(el, 'onclick', SCRIPT_TEXT), onKeyPress: attribute(el, 'onkeypress', SCRIPT_TEXT),
                    editable: !!el.isContentEditable || tag === 'INPUT' || tag === 'TEXTAREA', ref: refOf(el)
                };
            } else if (el) {
                d.focused.tag = upperTag(el);
            }
        }
        if (parts & PART.metrics) {
            const de = doc.documentElement;
            const b = doc.body;
            d.scrollHeight = Math.max(de ? de.scrollHeight : 0, b ? b.scrollHeight : 0);
            d.scrollWidth = Math.max(de ? de.scrollWidth : 0, b ? b.scrollWidth : 0);
            d.scrollTop = Math.round(win ? win.scrollY : 0);
            d.scrollLeft = Math.round(win ? win.scrollX : 0);
        }
        return d;
    }

    function snapshotTree(a, deadline) {
        const docs = [];
        const waits = [];
        function visit(doc, parent, frameEl) {
            const index = docs.length;
            const info = collect(doc, a);
            info.parent = parent;
            info.frameTag = frameEl ? upperTag(frameEl) : '';
            info.frameName = frameEl ? nameText(frameEl.name) : '';
            info.crossOrigin = false;
            docs.push(info);
            if (!a.includeFrames)
                return;
            frameElements(doc).forEach(function (fr) {
                const cd = childDocument(fr);
                if (cd) {
                    visit(cd, index, fr);
                } else if (fr.contentWindow) {
                    waits.push(askChild(fr.contentWindow, 'snapshot', a, deadline).then(function (r) {
                        return { parent: index, frame: fr, result: r };
                    }));
                }
            });
        }
        visit(document, -1, null);
        return Promise.all(waits).then(function (answers) {
            let complete = true;
            answers.forEach(function (ans) {
                const r = ans.result;
                if (!r || !Array.isArray(r.docs) || !r.docs.length) {
                    complete = false;
                    docs.push({
                        parent: ans.parent, url: address(ans.frame.src), frameTag: upperTag(ans.frame), frameName: nameText(ans.frame.name),
                        crossOrigin: true, readyState: ''
                    });
                    return;
                }
                if (!r.complete)
                    complete = false;
                const base = docs.length;
                r.docs.forEach(function (d, i) {
                    if (i === 0) {
                        d.parent = ans.parent;
                        d.frameTag = upperTag(ans.frame);
                        d.frameName = nameText(ans.frame.name);
                        d.crossOrigin = true;
                    } else {
                        d.parent = Number(d.parent) + base;
                    }
                    docs.push(d);
                });
            });
            return { docs: docs, complete: complete };
        });
    }

    // ---- the ad blocker's facts ----------------------------------------------------------------

    const MARKUP_HEAD = 5000; // the start of a frame document's markup
    const ELEMENT_TEXT = 10000; // a script's text, and an object's fallback markup

    // A GIF picture that has loaded, so its size is known: by the type the server gave when the
    // engine tells it, else by the address.
    function gifOfKnownSize(el) {
        if (!el.complete || !el.naturalWidth)
            return false;
        const src = String(el.currentSrc || el.src || '');
        try {
            const entries = performance.getEntriesByName(src);
            for (let i = 0; i < entries.length; i++) {
                const type = entries[i].contentType;
                if (typeof type === 'string' && type)
                    return type.toLowerCase() === 'image/gif';
            }
        } catch (e) {
        }
        if (/^data:image\/gif[;,]/i.test(src))
            return true;
        try {
            return /\.gif$/i.test(new URL(src).pathname);
        } catch (e) {
            return false;
        }
    }

    function absolute(text, doc) {
        if (!text)
            return '';
        try {
            return address(new URL(String(text), doc.baseURI).href);
        } catch (e) {
            return address(text);
        }
    }

    function frameDocFacts(f, cd) {
        f.hasFrameDocument = true;
        f.frameDocumentUrl = address(cd.URL);
        f.frameMarkupHead = cd.documentElement ? cap(cd.documentElement.outerHTML, MARKUP_HEAD) : '';
    }

    function adElementFacts(el, doc) {
        const tag = upperTag(el);
        const f = { tag: tag, ref: refOf(el), outerHtml: cap(el.outerHTML, HIT_OUTER) };
        switch (tag) {
        case 'SCRIPT':
            f.src = address(el.src || '');
            f.text = cap(el.text, ELEMENT_TEXT);
            f.htmlFor = nameText(el.htmlFor);
            break;
        case 'IMG': {
            f.src = address(el.src || '');
            const p = el.parentElement;
            if (p && upperTag(p) === 'A') {
                f.parentIsLink = true;
                f.parentLink = hrefOf(p);
            }
            f.gifOfKnownSize = gifOfKnownSize(el);
            break;
        }
        case 'EMBED':
            f.src = address(el.src || '');
            break;
        case 'OBJECT': {
            f.classId = attribute(el, 'classid', NAME_TEXT);
            f.baseAddress = address(el.data || '') || absolute(el.getAttribute('codebase'), doc);
            f.name = nameText(el.name || el.getAttribute('name'));
            let fallback = '';
            Array.from(el.childNodes).forEach(function (n) {
                if (n.nodeType === 1 && upperTag(n) === 'PARAM') {
                    const pn = String(n.getAttribute('name') || '').toLowerCase();
                    if ((pn === 'movie' || pn === 'src') && !f.movie)
                        f.movie = absolute(n.getAttribute('value'), doc);
                } else if (fallback.length < ELEMENT_TEXT) {
                    fallback += n.nodeType === 1 ? n.outerHTML : (n.nodeType === 3 ? n.data : '');
                }
            });
            if (!f.movie)
                f.movie = address(el.data || '');
            f.altHtml = cap(fallback.trim(), ELEMENT_TEXT);
            break;
        }
        case 'IFRAME': {
            const cd = childDocument(el);
            if (cd)
                frameDocFacts(f, cd);
            break;
        }
        }
        return f;
    }

    // The facts of every element of one tag name, in every document of the page. A frame's
    // document that does not answer in time is taken by the address its frame asked for.
    function adFactsTree(a, deadline) {
        const tag = String(a.tag || '').toLowerCase();
        const docs = [];
        const waits = [];
        function visit(doc, parent) {
            const index = docs.length;
            const info = { parent: parent, url: address(doc.URL), elements: [] };
            if (tag === 'iframe')
                info.head = doc.documentElement ? cap(doc.documentElement.outerHTML, MARKUP_HEAD) : '';
            docs.push(info);
            const byElement = new Map();
            let list = [];
            try {
                list = tag ? Array.from(doc.getElementsByTagName(tag)) : [];
            } catch (e) {
            }
            list.forEach(function (el) {
                try {
                    const f = adElementFacts(el, doc);
                    info.elements.push(f);
                    byElement.set(el, f);
                } catch (e) {
                }
            });
            frameElements(doc).forEach(function (fr) {
                const cd = childDocument(fr);
                if (cd) {
                    visit(cd, index);
                } else if (fr.contentWindow) {
                    waits.push(askChild(fr.contentWindow, 'adFacts', a, deadline).then(function (r) {
                        return { parent: index, frame: fr, fact: byElement.get(fr), result: r };
                    }));
                }
            });
        }
        visit(document, -1);
        return Promise.all(waits).then(function (answers) {
            let complete = true;
            answers.forEach(function (ans) {
                const r = ans.result;
                if (!r || !Array.isArray(r.docs) || !r.docs.length) {
                    complete = false;
                    if (ans.fact) {
                        ans.fact.hasFrameDocument = true;
                        ans.fact.frameDocumentUrl = address(ans.frame.src || '');
                        ans.fact.frameMarkupHead = '';
                    }
                    return;
                }
                if (!r.complete)
                    complete = false;
                if (ans.fact) {
                    // The engine's own error page (a refused or failed load) stands for the
                    // address the frame asked for.
                    const u = String(r.docs[0].url || '');
                    ans.fact.hasFrameDocument = true;
                    ans.fact.frameDocumentUrl = address(/^chrome-error:/i.test(u) ? ans.frame.src || '' : u);
                    ans.fact.frameMarkupHead = cap(r.docs[0].head, MARKUP_HEAD);
                }
                const base = docs.length;
                r.docs.forEach(function (d, i) {
                    d.parent = i === 0 ? ans.parent : Number(d.parent) + base;
                    docs.push(d);
                });
            });
            return { docs: docs, complete: complete };
        });
    }

    // ---- commands ------------------------------------------------------------------------------

    let highlights = [];

    function escapeRegExp(s) {
        return s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    }

    function highlightDoc(doc, a) {
        if (!doc.body)
            return 0;
        const terms = (Array.isArray(a.terms) ? a.terms : []).map(String).filter(function (t) {
            return t.length > 0;
        });
        const colors = Array.isArray(a.colors) && a.colors.length ? a.colors.map(String) : ['yellow'];
        let count = 0;
        terms.forEach(function (term, ti) {
            const re = new RegExp(escapeRegExp(term), a.caseSensitive ? 'g' : 'gi');
            const marked = new Set(highlights);
            const walker = doc.createTreeWalker(doc.body, NodeFilter.SHOW_TEXT, {
                acceptNode: function (n) {
                    const p = n.parentNode;
                    if (!p || marked.has(p))
                        return NodeFilter.FILTER_REJECT;
                    const t = p.nodeName;
                    if (t === 'SCRIPT' || t === 'STYLE' || t === 'NOSCRIPT' || t === 'TEXTAREA' || t === 'TITLE')
                        return NodeFilter.FILTER_REJECT;
                    return NodeFilter.FILTER_ACCEPT;
                }
            });
            const nodes = [];
            for (let n = walker.nextNode(); n; n = walker.nextNode())
                nodes.push(n);
            nodes.forEach(function (node) {
                const text = node.data;
                re.lastIndex = 0;
                let m = re.exec(text);
                if (!m)
                    return;
                const frag = doc.createDocumentFragment();
                let at = 0;
                while (m) {
                    if (m[0].length === 0) {
                        re.lastIndex++;
                    } else {
                        if (m.index > at)
                            frag.appendChild(doc.createTextNode(text.slice(at, m.index)));
                        const span = doc.createElement('span');
                        span.textContent = m[0];
                        span.style.setProperty('background-color', colors[ti % colors.length], 'important');
                        span.style.setProperty('color', 'black', 'important');
                        frag.appendChild(span);
                        highlights.push(span);
                        at = m.index + m[0].length;
                        count++;
                    }
                    m = re.exec(text);
                }
                if (at < text.length)
                    frag.appendChild(doc.createTextNode(text.slice(at)));
                node.parentNode.replaceChild(frag, node);
            });
        });
        return count;
    }

    function unhighlightAll() {
        let count = 0;
        highlights.forEach(function (span) {
            const parent = span.parentNode;
            if (!parent)
                return;
            parent.replaceChild(span.ownerDocument.createTextNode(span.textContent), span);
            parent.normalize();
            count++;
        });
        highlights = [];
        return count;
    }

    function actOn(el, a) {
        switch (a.action) {
        case 'remove':
            el.remove();
            return 1;
        case 'hide':
            el.style.setProperty('display', 'none', 'important');
            return 1;
        case 'show':
            el.style.removeProperty('display');
            return 1;
        case 'resize': {
            const w = Math.max(0, Math.round(Number(a.width) || 0));
            const h = Math.max(0, Math.round(Number(a.height) || 0));
            if ('width' in el) {
                el.width = w;
                el.height = h;
            }
            el.style.setProperty('width', w + 'px', 'important');
            el.style.setProperty('height', h + 'px', 'important');
            return 1;
        }
        case 'focus':
            el.focus();
            return 1;
        case 'scrollIntoView':
            el.scrollIntoView({ block: 'center' });
            return 1;
        }
        return 0;
    }

    function local(op, doc, a) {
        const win = doc.defaultView;
        switch (op) {
        case 'scroll':
            if (!win)
                return 0;
            if (a.to === 'top')
                win.scrollTo(win.scrollX, 0);
            else if (a.to === 'end')
                win.scrollTo(win.scrollX, Math.max(doc.documentElement.scrollHeight, doc.body ? doc.body.scrollHeight : 0));
            else
                win.scrollBy(Number(a.dx) || 0, Number(a.dy) || 0);
            return 1;
        case 'highlight':
            return highlightDoc(doc, a);
        case 'element': {
            const el = elementOf(a.ref);
            return el && el.ownerDocument === doc ? actOn(el, a) : 0;
        }
        case 'removeRefs': {
            // The elements the program named, each with its content; only those still in place
            // count.
            let n = 0;
            (Array.isArray(a.refs) ? a.refs : []).forEach(function (r) {
                const el = elementOf(r);
                if (el && el.ownerDocument === doc && el.isConnected) {
                    el.remove();
                    n++;
                }
            });
            return n;
        }
        case 'select': {
            let n = 0;
            try {
                doc.querySelectorAll(String(a.selector)).forEach(function (el) {
                    n += actOn(el, a);
                });
            } catch (e) {
            }
            return n;
        }
        case 'neutralize': {
            // The page's handlers live in the page's own world: clear them there, with a script
            // of ours (it runs only where the page's scripts may run, the only place they act).
            if (!win || !doc.documentElement)
                return 0;
            const script = doc.createElement('script');
            // Each handler in a step of its own: one the page refuses to drop keeps only itself.
            script.textContent = ['onbeforeunload', 'onunload', 'onerror', 'onscroll'].filter(function (h) {
                return h !== 'onunload' || a.alsoUnload;
            }).map(function (h) {
                return 'try { window.' + h + ' = null; } catch (e) {}';
            }).join(' ');
            doc.documentElement.appendChild(script);
            script.remove();
            return 1;
        }
        }
        return 0;
    }

    function commandTree(op, a, deadline) {
        let count = 0;
        const waits = [];
        (function visit(doc) {
            count += local(op, doc, a);
            if (!a.allFrames)
                return;
            frameElements(doc).forEach(function (fr) {
                const cd = childDocument(fr);
                if (cd)
                    visit(cd);
                else if (fr.contentWindow)
                    waits.push(askChild(fr.contentWindow, op, a, deadline));
            });
        })(document);
        return Promise.all(waits).then(function (rs) {
            return rs.reduce(function (sum, r) {
                return sum + (typeof r === 'number' ? r : 0);
            }, count);
        });
    }

    // ---- find and highlight of the search box ---------------------------------------------------
    // The text of a document is read as the run of its text nodes, so that a term matches across
    // element boundaries (a phrase over a highlight made earlier, say). A match is visible unless
    // the nearest element with a visibility of its own hides it, or it has no height. What the
    // highlight puts into the page is made of nodes whose text is set as text.

    const SKIP_TEXT = { SCRIPT: 1, STYLE: 1, NOSCRIPT: 1, TEXTAREA: 1, TITLE: 1, TEMPLATE: 1 };
    const MAX_MATCHES = 2000; // occurrences examined per term and document
    const docIds = new WeakMap();
    let nextDocId = 1;
    const findPos = new WeakMap(); // document -> collapsed range after its last match
    let findLines = null; // the red lines around the last match

    function docKey(doc) {
        let id = docIds.get(doc);
        if (!id) {
            id = nextDocId++;
            docIds.set(doc, id);
        }
        return FRAME_KEY + ':doc' + id;
    }

    function textIndex(doc) {
        if (!doc.body)
            return null;
        const nodes = [];
        const starts = [];
        let text = '';
        const walker = doc.createTreeWalker(doc.body, NodeFilter.SHOW_TEXT, {
            acceptNode: function (n) {
                const p = n.parentNode;
                return !p || SKIP_TEXT[p.nodeName] ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT;
            }
        });
        for (let n = walker.nextNode(); n; n = walker.nextNode()) {
            nodes.push(n);
            starts.push(text.length);
            text += n.data;
        }
        return { nodes: nodes, starts: starts, text: text };
    }

    // The node and offset of character i of the joined text.
    function pointAt(index, i) {
        let lo = 0;
        let hi = index.nodes.length - 1;
        while (lo < hi) {
            const mid = (lo + hi + 1) >> 1;
            if (index.starts[mid] <= i)
                lo = mid;
            else
                hi = mid - 1;
        }
        return { node: index.nodes[lo], offset: i - index.starts[lo] };
    }

    function rangeOf(doc, index, from, to) {
        const s = pointAt(index, from);
        const e = pointAt(index, to - 1);
        const r = doc.createRange();
        r.setStart(s.node, s.offset);
        r.setEnd(e.node, e.offset + 1);
        return r;
    }

    // Where a kept position lies in the joined text.
    function offsetOf(index, pos) {
        for (let i = 0; i < index.nodes.length; i++) {
            const n = index.nodes[i];
            try {
                if (n === pos.startContainer)
                    return index.starts[i] + pos.startOffset;
                if (pos.comparePoint(n, 0) > 0)
                    return index.starts[i];
            } catch (e) {
                return 0;
            }
        }
        return index.text.length;
    }

    // A term matches regardless of case, inside words too; its blanks match any run of white space.
    function termPattern(term) {
        return new RegExp(String(term).trim().split(/\s+/).map(escapeRegExp).join('\\s+'), 'gi');
    }

    function visibleMatch(range, doc) {
        const win = doc.defaultView;
        let el = range.startContainer.nodeType === 1 ? range.startContainer : range.startContainer.parentElement;
        for (let i = 0; el && i < 100; i++, el = el.parentElement) {
            let v = '';
            try {
                v = String(win.getComputedStyle(el).visibility || '').toLowerCase();
            } catch (e) {
                break;
            }
            if (v === 'visible')
                break;
            if (v === 'hidden')
                return false;
        }
        return range.getBoundingClientRect().height > 0;
    }

    // The visible matches of a pattern from its lastIndex on; at most MAX_MATCHES are examined.
    function* visibleMatches(doc, index, re) {
        let examined = 0;
        for (let m = re.exec(index.text); m && examined < MAX_MATCHES; m = re.exec(index.text)) {
            if (!m[0].length) {
                re.lastIndex++;
                continue;
            }
            examined++;
            let r = null;
            try {
                r = rangeOf(doc, index, m.index, m.index + m[0].length);
                if (!visibleMatch(r, doc))
                    continue;
            } catch (e) {
                continue;
            }
            yield r;
        }
    }

    // Highlights the visible occurrences of one term in one document, the anchor before the
    // first occurrence of the run.
    function markDoc(doc, a, state) {
        const index = textIndex(doc);
        if (!index || !index.text)
            return;
        const found = Array.from(visibleMatches(doc, index, termPattern(a.term)));
        // From the last occurrence back, so that the ranges before stay where they are.
        const anchorFirst = !state.anchored && found.length > 0;
        for (let i = found.length - 1; i >= 0; i--) {
            try {
                const r = found[i];
                const font = doc.createElement('font');
                font.setAttribute('color', 'Black');
                const span = doc.createElement('span');
                span.style.setProperty('background-color', String(a.color));
                span.style.setProperty('font-weight', 'bolder');
                span.textContent = r.toString().trim();
                font.appendChild(span);
                // Anchors of terms marked before stay where their term began: a phrase over an
                // earlier term does not take its summary link's target away.
                const anchors = Array.from(doc.querySelectorAll('a[name^="CorvalTextTag_"]'))
                                    .filter(function (el) { return r.intersectsNode(el); });
                r.deleteContents();
                r.insertNode(font);
                anchors.forEach(function (el) { font.parentNode.insertBefore(el, font); });
                if (i === 0 && anchorFirst) {
                    const anchor = doc.createElement('a');
                    anchor.setAttribute('name', 'CorvalTextTag_' + String(a.stamp));
                    font.parentNode.insertBefore(anchor, font);
                    state.anchored = true;
                }
                state.count++;
            } catch (e) {
                break;
            }
        }
    }

    // One term in every document of the page, in document order, frames of other origins too.
    function markTree(a, deadline) {
        const state = { count: 0, anchored: !!a.anchored };
        function visit(doc) {
            markDoc(doc, a, state);
            let chain = Promise.resolve();
            frameElements(doc).forEach(function (fr) {
                chain = chain.then(function () {
                    const cd = childDocument(fr);
                    if (cd)
                        return visit(cd);
                    if (!fr.contentWindow)
                        return null;
                    return askChild(fr.contentWindow, 'markTerm', Object.assign({}, a, { anchored: state.anchored }),
                                    deadline)
                        .then(function (r) {
                            if (r && typeof r.count === 'number') {
                                state.count += r.count;
                                state.anchored = state.anchored || !!r.anchored;
                            }
                        });
                });
            });
            return chain;
        }
        return visit(document).then(function () { return { count: state.count, anchored: state.anchored }; });
    }

    // The top document before a run: a frameset tells its rows, cols and markup; a page without
    // frames gets a little room at its end.
    function highlightPrepare() {
        const body = document.body;
        if (!body)
            return { body: false };
        if (upperTag(body) === 'FRAMESET') {
            return {
                body: true,
                frameset: true,
                rows: nameText(body.getAttribute('rows') || ''),
                cols: nameText(body.getAttribute('cols') || ''),
                outer: cap(body.outerHTML, HIT_OUTER)
            };
        }
        body.appendChild(document.createTextNode(' '));
        body.appendChild(document.createElement('br'));
        body.appendChild(document.createTextNode(' '));
        const p = document.createElement('p');
        p.textContent = ' ';
        body.appendChild(p);
        return { body: true, frameset: false };
    }

    // The summary the program built (its page and user texts escaped) at the start of the body of
    // the document it belongs in: the top document, the first frame document, or the frame whose
    // address holds the target.
    function summaryTree(a, deadline) {
        if (a.rowsStarStar && IS_TOP && document.body && upperTag(document.body) === 'FRAMESET')
            document.body.setAttribute('rows', '*, *');
        function fits(doc) {
            if (!doc.body || upperTag(doc.body) === 'FRAMESET')
                return false;
            if (a.anyDocument || a.firstFrame)
                return true;
            return !!a.target && String(doc.URL).toUpperCase().indexOf(String(a.target)) >= 0;
        }
        function visit(doc, top) {
            if ((!top || a.anyDocument) && fits(doc)) {
                doc.body.insertAdjacentHTML('afterbegin', String(a.html || ''));
                return Promise.resolve(1);
            }
            if (a.anyDocument)
                return Promise.resolve(0);
            let chain = Promise.resolve(0);
            frameElements(doc).forEach(function (fr) {
                chain = chain.then(function (done) {
                    if (done)
                        return done;
                    const cd = childDocument(fr);
                    if (cd)
                        return visit(cd, false);
                    if (!fr.contentWindow)
                        return 0;
                    return askChild(fr.contentWindow, 'summary', Object.assign({}, a, { anyDocument: false }),
                                    deadline)
                        .then(function (r) { return typeof r === 'number' ? r : 0; });
                });
            });
            return chain;
        }
        return visit(document, IS_TOP);
    }

    function drawFindLines(doc, range) {
        if (findLines) {
            findLines.remove();
            findLines = null;
        }
        const win = doc.defaultView;
        const r = range.getBoundingClientRect();
        const box = doc.createElement('div');
        const s = box.style;
        s.setProperty('position', 'absolute', 'important');
        s.setProperty('left', (r.left + win.scrollX) + 'px', 'important');
        s.setProperty('top', (r.top + win.scrollY - 2) + 'px', 'important');
        s.setProperty('width', r.width + 'px', 'important');
        s.setProperty('height', r.height + 'px', 'important');
        s.setProperty('border-top', '2px solid red', 'important');
        s.setProperty('border-bottom', '2px solid red', 'important');
        s.setProperty('margin', '0', 'important');
        s.setProperty('padding', '0', 'important');
        s.setProperty('pointer-events', 'none', 'important');
        s.setProperty('z-index', '2147483647', 'important');
        s.setProperty('box-sizing', 'content-box', 'important');
        doc.documentElement.appendChild(box);
        findLines = box;
        setTimeout(function () {
            if (findLines === box) {
                box.remove();
                findLines = null;
            }
        }, 1500);
    }

    // The next visible match in one document, after its kept position when continuing; a hidden
    // match is passed over. The match is selected, scrolled to the top of its window and marked.
    function findInDoc(doc, a, cont) {
        const index = textIndex(doc);
        if (!index || !index.text) {
            findPos.delete(doc);
            return false;
        }
        const pos = cont ? findPos.get(doc) : null;
        const re = termPattern(a.text);
        re.lastIndex = pos ? offsetOf(index, pos) : 0;
        for (const r of visibleMatches(doc, index, re)) {
            const win = doc.defaultView;
            const sel = win.getSelection();
            sel.removeAllRanges();
            sel.addRange(r);
            const el = r.startContainer.parentElement;
            if (el)
                el.scrollIntoView({ block: 'start' });
            win.scrollBy(0, Math.round(r.getBoundingClientRect().top) - (a.byShortcut ? 0 : 5));
            if (!a.noLines)
                drawFindLines(doc, r);
            const after = r.cloneRange();
            after.collapse(false);
            findPos.set(doc, after);
            return true;
        }
        findPos.delete(doc);
        return false;
    }

    // The next match in the page: from the document of the last match (startKey) on, after its
    // last match when continuing, then in the documents that follow it in document order.
    function findTree(a, deadline) {
        const st = { started: !a.startKey || !!a.started, seen: false, found: false, key: '', url: '' };
        if (IS_TOP) {
            const active = document.activeElement;
            a.noLines = !!active && upperTag(active) === 'IFRAME';
        }
        return firstInFrames(st, function (doc) {
            const key = docKey(doc);
            let here = !a.startKey;
            if (!st.started && key === a.startKey) {
                st.started = true;
                st.seen = true;
                here = true;
            }
            if (st.started && findInDoc(doc, a, here && !!a.cont)) {
                st.found = true;
                st.key = key;
                st.url = address(doc.URL);
            }
            return st.found;
        }, 'findNext', function () {
            return Object.assign({}, a, { started: st.started, cont: st.started ? false : a.cont });
        }, function (r) {
            st.started = st.started || !!r.started;
            st.seen = st.seen || !!r.seen;
            if (r.found) {
                st.found = true;
                st.key = String(r.key || '');
                st.url = address(r.url || '');
            }
        }, deadline);
    }

    function insertMarkup(a) {
        const html = String(a.html || '');
        if (a.where === 'selection') {
            const sel = window.getSelection();
            if (!sel || !sel.rangeCount)
                return 0;
            const range = sel.getRangeAt(0);
            range.deleteContents();
            range.insertNode(range.createContextualFragment(html));
            return 1;
        }
        if (!document.body)
            return 0;
        document.body.insertAdjacentHTML(a.where === 'bodyEnd' ? 'beforeend' : 'afterbegin', html);
        return 1;
    }

    // ---- editing the selection ------------------------------------------------------------------
    // The user's selection is taken from the first document in document order (the top one, then
    // its frames depth first, also of other origins) whose selection holds more than blanks. The
    // change is made in that document only, and its selection is cleared afterwards. The page's
    // own nodes stay as they are: markup is put beside them, never re-read as text, so nothing of
    // the page's text is lost or changed on the way.

    function selectedRange(doc) {
        const win = doc.defaultView;
        const sel = win && win.getSelection ? win.getSelection() : null;
        if (!sel || !sel.rangeCount || sel.isCollapsed || !sel.toString().trim())
            return null;
        return sel.getRangeAt(0).cloneRange();
    }

    // Markup the program built, as nodes of `doc`. It is parsed inert (scripts in it never run).
    function markupNodes(doc, html) {
        const t = doc.createElement('template');
        t.innerHTML = String(html == null ? '' : html);
        return doc.importNode(t.content, true);
    }

    function editSelectionIn(doc, range, a) {
        const sel = doc.defaultView.getSelection();
        let done = false;
        if (a.kind === 'command') {
            // The document's editing commands work on editable content only: the document is
            // made editable for the command (which resets the selection) and put back after it.
            const design = doc.designMode;
            try {
                if (design !== 'on')
                    doc.designMode = 'on';
                sel.removeAllRanges();
                sel.addRange(range);
                done = doc.execCommand(String(a.command || ''), false, a.value == null ? '' : String(a.value));
            } finally {
                if (design !== 'on')
                    doc.designMode = design;
            }
        } else {
            const at = range.cloneRange();
            if (a.where === 'before')
                at.collapse(true);
            else if (a.where === 'after')
                at.collapse(false);
            else
                at.deleteContents();
            at.insertNode(markupNodes(doc, a.html));
            done = true;
        }
        sel.removeAllRanges();
        return done;
    }

    function editSelectionTree(a, deadline) {
        const st = { found: false, done: false };
        return firstInFrames(st, function (doc) {
            const range = selectedRange(doc);
            if (!range)
                return false;
            st.found = true;
            try {
                st.done = editSelectionIn(doc, range, a);
            } catch (e) {
                st.done = false;
            }
            return true;
        }, 'editSelection', function () { return a; }, function (r) {
            if (r.found) {
                st.found = true;
                st.done = !!r.done;
            }
        }, deadline);
    }

    // Visits the page's documents in document order (a document, then its frames depth first)
    // until `st.found`: `local(doc)` handles a document this script can reach and answers TRUE
    // when it is the one; a frame of another origin is asked `op` with `argsFor()`, and its
    // answer goes to `merge`. Resolves to `st`.
    function firstInFrames(st, local, op, argsFor, merge, deadline) {
        function visit(doc) {
            if (local(doc))
                return Promise.resolve();
            let chain = Promise.resolve();
            frameElements(doc).forEach(function (fr) {
                chain = chain.then(function () {
                    if (st.found)
                        return null;
                    const cd = childDocument(fr);
                    if (cd)
                        return visit(cd);
                    if (!fr.contentWindow)
                        return null;
                    return askChild(fr.contentWindow, op, argsFor(), deadline).then(function (r) {
                        if (r)
                            merge(r);
                    });
                });
            });
            return chain;
        }
        return visit(document).then(function () { return st; });
    }

    // ---- the text of the spell check ------------------------------------------------------------
    // The user's selection (the first document in document order, frames of other origins too,
    // whose selection holds more than blanks), else the focused text box (never a password box)
    // or editable element. The place is kept under the program's token by the frame's own probe
    // until the corrected text is written back to it; each probe keeps one place at most. The
    // text goes to the program whole, unlike the reports above: a cut one could not be written
    // back without losing the rest.

    const SPELL_INPUT_TYPES = ['', 'text', 'search', 'email', 'url'];
    const spellPlaces = new Map();

    function spellEditable(doc) {
        const el = doc.activeElement;
        if (!el)
            return null;
        const tag = upperTag(el);
        if (tag === 'TEXTAREA')
            return el;
        if (tag === 'INPUT')
            return SPELL_INPUT_TYPES.indexOf(String(el.type || '').toLowerCase()) >= 0 ? el : null;
        return el.isContentEditable ? el : null;
    }

    function spellPlaceIn(doc, edit) {
        if (!edit) {
            const range = selectedRange(doc);
            return range ? { doc: doc, kind: 'selection', range: range, text: range.toString() } : null;
        }
        const el = spellEditable(doc);
        if (!el)
            return null;
        const tag = upperTag(el);
        const value = tag === 'INPUT' || tag === 'TEXTAREA';
        return { doc: doc, kind: value ? 'value' : 'html', el: el, text: String(value ? el.value : el.innerHTML) };
    }

    function spellPass(a, deadline) {
        const st = { found: false, kind: '', text: '' };
        const edit = a.pass === 'edit';
        return firstInFrames(st, function (doc) {
            const place = spellPlaceIn(doc, edit);
            if (!place)
                return false;
            spellPlaces.clear();
            spellPlaces.set(String(a.token), place);
            st.found = true;
            st.kind = place.kind;
            st.text = place.text;
            return true;
        }, 'spellRead', function () { return a; }, function (r) {
            if (r.found) {
                st.found = true;
                st.kind = String(r.kind || '');
                st.text = String(r.text == null ? '' : r.text);
            }
        }, deadline);
    }

    function spellReadTree(a, deadline) {
        if (a.pass)
            return spellPass(a, deadline);
        return spellPass(Object.assign({}, a, { pass: 'selection' }), deadline).then(function (st) {
            return st.found || a.selectionOnly ? st : spellPass(Object.assign({}, a, { pass: 'edit' }), deadline);
        });
    }

    function spellWriteOwn(a) {
        const token = String(a.token);
        const place = spellPlaces.get(token);
        if (!place)
            return 0;
        spellPlaces.delete(token);
        const text = String(a.text == null ? '' : a.text);
        if (place.kind === 'selection') {
            place.range.deleteContents();
            place.range.insertNode(place.doc.createTextNode(text));
            const sel = place.doc.defaultView ? place.doc.defaultView.getSelection() : null;
            if (sel)
                sel.removeAllRanges();
        } else if (place.kind === 'value') {
            place.el.value = text;
            place.el.dispatchEvent(new Event('input', { bubbles: true }));
        } else {
            place.el.innerHTML = text;
        }
        return 1;
    }

    // The place is with the probe that read it: this one, or one of a frame of another origin.
    function spellWriteTree(a, deadline) {
        if (spellWriteOwn(a))
            return Promise.resolve(1);
        const waits = [];
        (function visit(doc) {
            frameElements(doc).forEach(function (fr) {
                const cd = childDocument(fr);
                if (cd)
                    visit(cd);
                else if (fr.contentWindow)
                    waits.push(askChild(fr.contentWindow, 'spellWrite', a, deadline));
            });
        })(document);
        return Promise.all(waits).then(function (rs) {
            return rs.reduce(function (sum, r) {
                return sum + (typeof r === 'number' ? r : 0);
            }, 0);
        });
    }

    // ---- the facts of a document --------------------------------------------------------------
    // What the page's properties show: the document at the address asked for (the top one when
    // none is named; frames of other origins too), its title, type, size and the date the server
    // gave for it. The engine reports the time of reading as the date when the server gave none:
    // a date from a second before the document was asked for on is the server's.

    function docFactsOf(doc) {
        const win = doc.defaultView;
        let origin = 0;
        let bytes = 0;
        try {
            origin = Number(win.performance.timeOrigin) || 0;
            const nav = win.performance.getEntriesByType('navigation')[0];
            bytes = nav ? Number(nav.decodedBodySize) || 0 : 0;
        } catch (e) {
        }
        const stated = Date.parse(String(doc.lastModified || ''));
        return {
            found: true,
            url: address(doc.URL),
            title: cap(doc.title, TITLE_TEXT),
            type: nameText(doc.contentType),
            bytes: bytes,
            modified: stated > 0 && origin > 0 && stated + 1000 <= origin ? stated : 0
        };
    }

    function docFactsTree(a, deadline) {
        const want = String(a.url || '');
        const st = { found: false, facts: null };
        return firstInFrames(st, function (doc) {
            if (want && doc.URL !== want)
                return false;
            st.found = true;
            st.facts = docFactsOf(doc);
            return true;
        }, 'docFacts', function () { return a; }, function (r) {
            if (r.found) {
                st.found = true;
                st.facts = r.facts ? r.facts : r;
            }
        }, deadline).then(function () { return st.found ? st.facts : { found: false }; });
    }

    // ---- the selection as markup ----------------------------------------------------------------
    // The user's selection (the first document in document order whose selection holds more than
    // blanks) as plain markup for the word processor: text, its structure and emphasis, tables
    // and links to web pages. Nothing that loads or runs goes with it (no pictures, frames,
    // objects, scripts, styles or forms), and no attribute of the page's but a link's address and
    // a cell's span. At most MARKUP_LIMIT characters; a longer selection goes as text only.

    const MARKUP_LIMIT = 1000000;
    const MARKUP_KEEP = new Set(['B', 'STRONG', 'I', 'EM', 'U', 'S', 'STRIKE', 'DEL', 'INS', 'SUB', 'SUP', 'P',
                                 'DIV', 'SPAN', 'BR', 'HR', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'UL', 'OL', 'LI',
                                 'DL', 'DT', 'DD', 'BLOCKQUOTE', 'PRE', 'CODE', 'TT', 'KBD', 'SAMP', 'VAR', 'CITE',
                                 'Q', 'ADDRESS', 'CENTER', 'TABLE', 'CAPTION', 'THEAD', 'TBODY', 'TFOOT', 'TR',
                                 'TD', 'TH', 'A']);
    const MARKUP_DROP = new Set(['SCRIPT', 'STYLE', 'NOSCRIPT', 'TEMPLATE', 'IMG', 'PICTURE', 'SVG', 'MATH', 'CANVAS',
                                 'VIDEO', 'AUDIO', 'SOURCE', 'TRACK', 'OBJECT', 'EMBED', 'APPLET', 'IFRAME', 'FRAME',
                                 'FRAMESET', 'LINK', 'META', 'BASE', 'HEAD', 'TITLE', 'INPUT', 'TEXTAREA', 'SELECT',
                                 'BUTTON', 'OPTION', 'MAP', 'AREA']);
    const MARKUP_VOID = new Set(['BR', 'HR']);

    function escapeMarkup(text) {
        return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
            .replace(/"/g, '&quot;');
    }

    function plainMarkup(node, out, depth) {
        if (out.size > MARKUP_LIMIT || depth > 200)
            return;
        if (node.nodeType === 3) {
            const t = escapeMarkup(node.data);
            out.push(t);
            out.size += t.length;
            return;
        }
        if (node.nodeType !== 1 && node.nodeType !== 11)
            return;
        const tag = node.nodeType === 1 ? upperTag(node) : '';
        if (MARKUP_DROP.has(tag))
            return;
        let open = '';
        if (MARKUP_KEEP.has(tag)) {
            open = '<' + tag.toLowerCase();
            if (tag === 'A') {
                const href = String(node.href || '');
                if (/^(https?:|mailto:)/i.test(href) && href.length <= 8192)
                    open += ' href="' + escapeMarkup(href) + '"';
            } else if (tag === 'TD' || tag === 'TH') {
                for (const span of ['colspan', 'rowspan']) {
                    const n = parseInt(node.getAttribute(span), 10);
                    if (n > 1 && n <= 1000)
                        open += ' ' + span + '="' + n + '"';
                }
            }
            open += '>';
        }
        out.push(open);
        out.size += open.length;
        if (!MARKUP_VOID.has(tag))
            for (let c = node.firstChild; c; c = c.nextSibling)
                plainMarkup(c, out, depth + 1);
        if (open && !MARKUP_VOID.has(tag)) {
            out.push('</' + tag.toLowerCase() + '>');
            out.size += tag.length + 3;
        }
    }

    function selectionMarkupOf(doc, range) {
        const out = [];
        out.size = 0;
        const text = range.toString();
        let html = '';
        try {
            plainMarkup(range.cloneContents(), out, 0);
            html = out.size > MARKUP_LIMIT ? '' : out.join('');
        } catch (e) {
            html = '';
        }
        return { found: true, html: html, text: cap(text, MARKUP_LIMIT) };
    }

    function selectionMarkupTree(a, deadline) {
        const st = { found: false, html: '', text: '' };
        return firstInFrames(st, function (doc) {
            const range = selectedRange(doc);
            if (!range)
                return false;
            const m = selectionMarkupOf(doc, range);
            st.found = true;
            st.html = m.html;
            st.text = m.text;
            return true;
        }, 'selectionMarkup', function () { return a; }, function (r) {
            if (r.found) {
                st.found = true;
                st.html = String(r.html || '');
                st.text = String(r.text || '');
            }
        }, deadline);
    }

    function runOperation(op, a, deadline) {
        try {
            switch (op) {
            case 'snapshot':
                return snapshotTree(a, deadline);
            case 'hit':
                return hitIn(document, Number(a.x) || 0, Number(a.y) || 0, deadline);
            case 'unhighlight':
                return commandTree(op, { allFrames: true }, deadline).then(function (n) {
                    return n + unhighlightAll();
                });
            case 'insert':
                return Promise.resolve(insertMarkup(a));
            case 'element':
            case 'removeRefs':
                a.allFrames = true;
                return commandTree(op, a, deadline);
            case 'adFacts':
                return adFactsTree(a, deadline);
            case 'markTerm':
                return markTree(a, deadline);
            case 'highlightPrepare':
                return Promise.resolve(highlightPrepare());
            case 'summary':
                return summaryTree(a, deadline);
            case 'findNext':
                return findTree(a, deadline);
            case 'editSelection':
                return editSelectionTree(a, deadline);
            case 'spellRead':
                return spellReadTree(a, deadline);
            case 'spellWrite':
                return spellWriteTree(a, deadline);
            case 'docFacts':
                return docFactsTree(a, deadline);
            case 'selectionMarkup':
                return selectionMarkupTree(a, deadline);
            default:
                return commandTree(op, a, deadline);
            }
        } catch (e) {
            return Promise.resolve(null);
        }
    }

    // The program calls this in the top frame; the answer comes back through the web channel.
    Object.defineProperty(window, '__cvnProbe', {
        value: Object.freeze({
            request: function (id, op, argsJson) {
                let a = {};
                try {
                    a = JSON.parse(argsJson) || {};
                } catch (e) {
                }
                const deadline = Date.now() + (Number(a.waitMs) || 1500);
                runOperation(op, a, deadline).then(function (result) {
                    toProgram('reply', id, JSON.stringify(result === undefined ? null : result));
                }, function () {
                    toProgram('reply', id, 'null');
                });
                return true;
            }
        })
    });

    if (IS_TOP) {
        document.addEventListener('readystatechange', function (e) {
            if (!e.isTrusted)
                return;
            toProgram('readyState', document.readyState, location.href);
        });
        connect(0);
    }
})();
