/*
 * Holds the upload page as one string literal and hands it out as a shared juce::String. In the
 * page, add() takes the chosen or dropped files, notes the access code and category as they stand
 * at that moment, and queues one job for each file that passes. next() sends one job at a time:
 * the sending flag turns away calls made during a transfer, and each finished or failed job calls
 * next() again. The code is normalised first, so "ab-12 cd" is sent as "AB12CD".
 */
#include "content/transfer/UploadPage.h"

namespace
{
// ASCII only: the title's middle dot is an entity and the script writes its few other characters
// as escapes.
constexpr const char* pageText = R"PAGE(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>ZURE DRUMS &middot; Sample transfer</title>
<style>
body{margin:0;background:#10161e;color:#edf3f8;font:16px/1.5 system-ui,sans-serif}
main{max-width:680px;margin:0 auto;padding:28px 20px}
.brand{color:#80e5cc;font-weight:700;letter-spacing:.14em}
h1{font-size:28px;margin:6px 0 8px}
p,.note{color:#a5b5c5}
label{display:block;margin:18px 0 6px}
input,select,button{font:inherit;color:#edf3f8;background:#19232f;border:1px solid #394b5b;border-radius:8px;padding:10px 12px}
input,select{width:100%;box-sizing:border-box}
#drop{margin:22px 0;padding:28px 18px;border:2px dashed #5f7d77;border-radius:12px;text-align:center}
#drop.over{border-color:#80e5cc}
button{cursor:pointer;border-color:#80e5cc}
ul{list-style:none;padding:0}
li{padding:8px 0;border-bottom:1px solid #19232f}
</style>
</head>
<body>
<main>
<div class="brand">ZURE DRUMS</div>
<h1>Send your sounds</h1>
<p>Drop samples here to add them to Wi-Fi Imports. Keep the transfer screen open in the app while you send.</p>
<label for="code">Access code shown in the app</label>
<input id="code" type="password" autocomplete="off" autocapitalize="characters">
<label for="category">Sample category</label>
<select id="category">
<option>Kick</option><option>Snare</option><option>Clap</option><option>Closed Hat</option>
<option>Open Hat</option><option>Tom</option><option selected>Percussion</option><option>FX</option>
</select>
<div id="drop">
<p>Drop samples here</p>
<button id="choose" type="button">Choose samples</button>
<input id="files" type="file" multiple hidden accept=".wav,.aif,.aiff,.flac">
<p class="note">WAV, AIFF or FLAC, mono or stereo, up to 60 seconds and 100 MB per file.</p>
</div>
<ul id="list" aria-live="polite"></ul>
<p class="note">Transfer works on your local network while it is enabled in ZURE DRUMS. Your audio quality stays unchanged. Stop transfer in the app when you are finished.</p>
</main>
<script>
const queue = [];
let sending = false;
const el = id => document.getElementById(id);
function show(item, text) { item.textContent = text; }
function add(files) {
  const code = el('code').value.replace(/[\s-]/g, '').toUpperCase();
  const category = el('category').value;
  for (const file of files) {
    const item = document.createElement('li');
    el('list').appendChild(item);
    if (!code) { show(item, file.name + ' \u2013 Enter the access code, then choose the file again.'); continue; }
    if (file.size > 100 * 1024 * 1024) { show(item, file.name + ' \u2013 This file is larger than 100 MB.'); continue; }
    show(item, file.name + ' \u2013 queued');
    queue.push({ file, code, category, item });
  }
  next();
}
async function next() {
  if (sending || !queue.length) return;
  sending = true;
  const job = queue.shift();
  show(job.item, job.file.name + ' \u2013 transferring\u2026');
  try {
    const response = await fetch('/upload', { method: 'POST', body: job.file, headers: {
      'Authorization': 'Bearer ' + job.code, 'X-Zure-Filename': encodeURIComponent(job.file.name),
      'X-Zure-Category': job.category, 'Content-Type': 'application/octet-stream' } });
    const message = await response.json();
    show(job.item, response.ok ? '\u2713 ' + message : job.file.name + ' \u2013 ' + message);
  } catch (error) {
    show(job.item, job.file.name + ' \u2013 The transfer was interrupted. Check the connection and try again.');
  }
  sending = false;
  next();
}
const drop = el('drop');
el('choose').onclick = () => el('files').click();
el('files').onchange = event => { add(event.target.files); event.target.value = ''; };
drop.ondragover = event => { event.preventDefault(); drop.classList.add('over'); };
drop.ondragleave = () => drop.classList.remove('over');
drop.ondrop = event => { event.preventDefault(); drop.classList.remove('over'); add(event.dataTransfer.files); };
</script>
</body>
</html>
)PAGE";
} // namespace

// The script and the server have to agree, so change them together. The option texts are the names
// in transferRules::categories(), and 100 * 1024 * 1024 equals maxUploadBytes, 104857600. The file
// name travels through encodeURIComponent and is unescaped by uploadFileName. The script parses
// every answer as JSON, so a reply in another form ends in its "interrupted" message even when the
// upload itself went through.
const juce::String& uploadPage()
{
    static const juce::String page (pageText);
    return page;
}
