// What the document scripts share; the build writes it into each of them.

// Every entry of the host's layer list, bottom first, each with its number: entries are
// counted from 0 at the bottom as the host's own list counts them, so that the number is
// the host's layer index in a document with a background layer and the index minus one
// in a document without. A group takes two entries: its end marker below its contents
// (an entry without layer) and the group itself above them.
function layerEntries(document) {
    var entries = [];
    function addTopDown(layers) {
        for (var i = 0; i < layers.length; ++i) {
            var layer = layers[i];
            entries.push({ layer: layer });
            if (layer.typename == 'LayerSet') {
                addTopDown(layer.layers);
                entries.push({ layer: null });
            }
        }
    }
    addTopDown(document.layers);
    entries.reverse();
    for (var number = 0; number < entries.length; ++number)
        entries[number].number = number;
    return entries;
}

// A result file of the support folder, empty, for lines of text.
function resultFile(name) {
    var file = new File('/Library/Application Support/ORV/' + name);
    file.encoding = 'UTF-8';
    file.lineFeed = 'Unix';
    file.open('w');
    return file;
}
