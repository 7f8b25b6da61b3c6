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

    function hrefOf(el) {
        const h = el.href;
        if (typeof h === 'string')
            return address(h);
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
