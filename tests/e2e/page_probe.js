// Measures a page as the browser lays it out, for the tests that load a copy of a page with
// this script added at its end (in a frame as wide as the window to measure: a browser
// window is never narrower than 500 pixels), and leaves the measures in <pre id="probe-ID">
// (ID the frame's) of the outermost page for --dump-dom: a first line of counts, then a
// line for each fault.
//   width=W scroll=S texts=T wide=N low=N smallest=H
// W: the window's width; S: the page's, scrolled sideways; T: the texts measured; wide:
// elements whose right edge lies past the window's; low: texts (of the HTML, not the SVG's)
// under 4.5:1 against their background, by WCAG's relative luminance; H: the height of the
// smallest text box; all in CSS pixels.
(function () {
  const width = document.documentElement.clientWidth;
  const faults = [];
  const describe = (el) =>
    el.tagName.toLowerCase() + '.' + (el.getAttribute('class') || '') + ' "' +
    (el.textContent || '').trim().slice(0, 40) + '"';
  const rgba = (text) => {
    const v = text.match(/[\d.]+/g).map(Number);
    return { r: v[0], g: v[1], b: v[2], a: v.length > 3 ? v[3] : 1 };
  };
  const luminance = (c) =>
    [c.r, c.g, c.b]
      .map((v) => v / 255)
      .map((v) => (v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)))
      .reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
  const background = (el) => {
    for (; el; el = el.parentElement) {
      const c = rgba(getComputedStyle(el).backgroundColor);
      if (c.a > 0) {
        return c;
      }
    }
    return { r: 255, g: 255, b: 255, a: 1 };
  };
  let wide = 0;
  let low = 0;
  let texts = 0;
  let smallest = Infinity;
  for (const el of document.body.querySelectorAll('*')) {
    const box = el.getBoundingClientRect();
    if (el.getClientRects().length === 0 || box.width === 0) {
      continue;
    }
    if (box.right > width + 0.5) {
      ++wide;
      faults.push('wide ' + box.right.toFixed(1) + ': ' + describe(el));
    }
    const ownText = [...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
    if (!ownText) {
      continue;
    }
    ++texts;
    smallest = Math.min(smallest, box.height);
    if (el instanceof SVGElement) {
      continue;
    }
    const fore = luminance(rgba(getComputedStyle(el).color));
    const back = luminance(background(el));
    const ratio = (Math.max(fore, back) + 0.05) / (Math.min(fore, back) + 0.05);
    if (ratio < 4.5) {
      ++low;
      faults.push('low ' + ratio.toFixed(2) + ' ' + getComputedStyle(el).color + ' on ' +
                  JSON.stringify(background(el)) + ': ' + describe(el));
    }
  }
  const out = document.createElement('pre');
  out.id = window.frameElement ? 'probe-' + window.frameElement.id : 'probe';
  out.textContent = 'width=' + width + ' scroll=' + document.documentElement.scrollWidth +
                    ' texts=' + texts + ' wide=' + wide + ' low=' + low + ' smallest=' +
                    smallest.toFixed(1) + '\n' + faults.slice(0, 40).join('\n');
  window.top.document.body.append(out);
})();
