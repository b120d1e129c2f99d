// The host's scripting objects, built on the natives of __orvHost before every script.
(function (global, host) {
    function fail() { throw new Error(host.lastError()); }
    function checked(value) { if (value === null || value === undefined) fail(); return value; }
    function property(target, name, get, set) {
        Object.defineProperty(target, name, { get: get, set: set, enumerable: true, configurable: false });
    }
    function enumeration(name, values) {
        var result = {};
        for (var i = 0; i < values.length; ++i) result[values[i]] = name + '.' + values[i];
        global[name] = result;
    }
    enumeration('LayerKind', ['NORMAL', 'SMARTOBJECT', 'TEXT', 'LEVELS', 'SOLIDFILL']);
    enumeration('DocumentMode', ['RGB', 'CMYK', 'GRAYSCALE', 'LAB']);
    enumeration('BitsPerChannelType', ['EIGHT', 'SIXTEEN', 'THIRTYTWO']);
    enumeration('SaveOptions', ['DONOTSAVECHANGES', 'SAVECHANGES', 'PROMPTTOSAVECHANGES']);
    enumeration('DialogModes', ['ALL', 'ERROR', 'NO']);
    enumeration('Units', ['PIXELS', 'INCHES', 'CM', 'MM', 'POINTS', 'PICAS', 'PERCENT']);

    function UnitValue(value, type) { this.value = value; this.type = type; }
    UnitValue.prototype.as = function () { return this.value; };
    UnitValue.prototype.valueOf = function () { return this.value; };
    UnitValue.prototype.toString = function () { return this.value + ' ' + this.type; };
    global.UnitValue = UnitValue;

    function Collection(items, typename) {
        items.typename = typename;
        items.getByName = function (name) {
            for (var i = 0; i < items.length; ++i) if (items[i].name === name) return items[i];
            throw new Error('No such element: ' + name);
        };
        return items;
    }

    function Layer(document, index) { this._document = document; this._index = index; }
    function layerProperty(name, key, settable) {
        property(Layer.prototype, name, function () { return checked(host.layer(this._document._id, this._index))[key]; },
                 settable ? function (value) { checked(host.setLayer(this._document._id, this._index, key, value)); } : undefined);
    }
    layerProperty('name', 'name', true);
    layerProperty('visible', 'visible', true);
    layerProperty('allLocked', 'allLocked', true);
    layerProperty('pixelsLocked', 'pixelsLocked', true);
    layerProperty('positionLocked', 'positionLocked', true);
    layerProperty('transparentPixelsLocked', 'transparentPixelsLocked', true);
    layerProperty('isBackgroundLayer', 'isBackgroundLayer', false);
    property(Layer.prototype, 'kind', function () {
        var layer = checked(host.layer(this._document._id, this._index));
        if (layer.kind === 'adjustment') return LayerKind.LEVELS;
        return layer.smart ? LayerKind.SMARTOBJECT : LayerKind.NORMAL;
    });

    function ArtLayer(document, index, parent) { Layer.call(this, document, index); this.parent = parent; }
    ArtLayer.prototype = Object.create(Layer.prototype);
    ArtLayer.prototype.typename = 'ArtLayer';

    function LayerSet(document, index, parent) {
        Layer.call(this, document, index); this.parent = parent; this._children = [];
    }
    LayerSet.prototype = Object.create(Layer.prototype);
    LayerSet.prototype.typename = 'LayerSet';

    function children(container, type) {
        var result = [];
        for (var i = 0; i < container._children.length; ++i)
            if (!type || container._children[i] instanceof type) result.push(container._children[i]);
        return result;
    }
    function addCollections(prototype) {
        property(prototype, 'layers', function () { return Collection(children(this._tree()), 'Layers'); });
        property(prototype, 'artLayers', function () { return Collection(children(this._tree(), ArtLayer), 'ArtLayers'); });
        property(prototype, 'layerSets', function () { return Collection(children(this._tree(), LayerSet), 'LayerSets'); });
    }
    LayerSet.prototype._tree = function () { return this; };
    addCollections(LayerSet.prototype);

    function Selection(document) { this._document = document; this.parent = document; }
    Selection.prototype.typename = 'Selection';
    property(Selection.prototype, 'bounds', function () {
        var b = checked(host.document(this._document._id)).selection;
        if (!b) throw new Error('There is no selection.');
        return [new UnitValue(b[0], 'px'), new UnitValue(b[1], 'px'), new UnitValue(b[2], 'px'), new UnitValue(b[3], 'px')];
    });
    Selection.prototype.deselect = function () { checked(host.setSelection(this._document._id, false)); };
    Selection.prototype.selectAll = function () { checked(host.setSelection(this._document._id, true)); };

    function Document(id) { this._id = id; }
    Document.prototype.typename = 'Document';
    function documentProperty(name, make) {
        property(Document.prototype, name, function () { return make(checked(host.document(this._id)), this); });
    }
    documentProperty('name', function (d) { return d.name; });
    documentProperty('id', function (d) { return d.id; });
    documentProperty('mode', function (d) { return 'DocumentMode.' + d.mode; });
    documentProperty('bitsPerChannel', function (d) {
        return d.bits === 8 ? BitsPerChannelType.EIGHT : d.bits === 16 ? BitsPerChannelType.SIXTEEN : BitsPerChannelType.THIRTYTWO;
    });
    documentProperty('width', function (d) { return new UnitValue(d.width, 'px'); });
    documentProperty('height', function (d) { return new UnitValue(d.height, 'px'); });
    documentProperty('colorProfileName', function (d) {
        if (!d.profile) throw new Error('The document has no color profile.');
        return d.profile;
    });
    documentProperty('fullName', function (d) {
        if (!d.file) throw new Error('The document has not yet been saved.');
        return new File(d.file);
    });
    documentProperty('path', function (d) {
        if (!d.file) throw new Error('The document has not yet been saved.');
        return new Folder(d.file.substring(0, d.file.lastIndexOf('/')) || '/');
    });
    documentProperty('backgroundLayer', function (d, document) {
        if (!d.background) throw new Error('The document has no background layer.');
        return new ArtLayer(document, 0, document);
    });
    documentProperty('selection', function (d, document) { return new Selection(document); });
    // The host lists layers from the top; a group's start entry is the set, above its
    // contents, and its end entry closes it.
    Document.prototype._tree = function () {
        var d = checked(host.document(this._id)), root = { _children: [] }, stack = [root];
        for (var index = d.layerCount; index >= d.firstIndex; --index) {
            var kind = checked(host.layer(this._id, index)).kind, top = stack[stack.length - 1];
            var parent = top === root ? this : top;
            if (kind === 'groupEnd') { if (stack.length > 1) stack.pop(); continue; }
            var layer = kind === 'groupStart' ? new LayerSet(this, index, parent) : new ArtLayer(this, index, parent);
            top._children.push(layer);
            if (kind === 'groupStart') stack.push(layer);
        }
        return root;
    };
    addCollections(Document.prototype);
    property(Document.prototype, 'activeLayer', function () {
        var index = checked(host.activeLayer(this._id));
        var kind = checked(host.layer(this._id, index)).kind;
        return kind === 'groupStart' ? new LayerSet(this, index, this) : new ArtLayer(this, index, this);
    }, function (layer) { checked(host.setActiveLayer(this._id, layer._index)); });
    Document.prototype.close = function (saving) {
        checked(host.closeDocument(this._id, saving === SaveOptions.SAVECHANGES));
    };

    function FileSystemItem(path) {
        this.fsName = this.fullName = String(path);
        this.name = this.fsName.substring(this.fsName.lastIndexOf('/') + 1);
        this.path = this.fsName.substring(0, this.fsName.lastIndexOf('/'));
    }
    function File(path) {
        if (!(this instanceof File)) return new File(path);
        FileSystemItem.call(this, path);
        this.encoding = 'UTF-8';
        this.lineFeed = 'Unix';
        this._lines = null;
        this._mode = null;
    }
    File.prototype.typename = 'File';
    property(File.prototype, 'exists', function () { return checked(host.fileExists(this.fsName)); });
    File.prototype.open = function (mode) {
        mode = String(mode || 'r');
        if (mode === 'w') { if (!host.writeFile(this.fsName, '', false)) return false; }
        else if (mode === 'a') { if (!host.writeFile(this.fsName, '', true)) return false; }
        else if (mode === 'r' || mode === 'e') {
            var text = host.readFile(this.fsName);
            if (text === null) { if (mode === 'r') return false; text = ''; }
            this._lines = text;
        } else return false;
        this._mode = mode;
        return true;
    };
    File.prototype.close = function () { var open = this._mode !== null; this._mode = null; this._lines = null; return open; };
    File.prototype.write = function () {
        if (this._mode === null || this._mode === 'r') return false;
        var text = Array.prototype.join.call(arguments, '');
        return host.writeFile(this.fsName, text, true) === true;
    };
    File.prototype.writeln = function () {
        var end = this.lineFeed === 'Windows' ? '\r\n' : this.lineFeed === 'Macintosh' ? '\r' : '\n';
        return this.write(Array.prototype.join.call(arguments, '') + end);
    };
    File.prototype.read = function () {
        if (this._lines === null) return '';
        var text = this._lines; this._lines = ''; return text;
    };
    File.prototype.readln = function () {
        if (this._lines === null) return '';
        var end = this._lines.search(/\r\n|\r|\n/);
        if (end < 0) { var last = this._lines; this._lines = ''; return last; }
        var line = this._lines.substring(0, end);
        this._lines = this._lines.substring(end + (this._lines.substr(end, 2) === '\r\n' ? 2 : 1));
        return line;
    };
    property(File.prototype, 'eof', function () { return this._lines === null || this._lines.length === 0; });
    File.prototype.remove = function () { return host.removeFile(this.fsName) === true; };
    global.File = File;

    function Folder(path) {
        if (!(this instanceof Folder)) return new Folder(path);
        FileSystemItem.call(this, path);
    }
    Folder.prototype.typename = 'Folder';
    property(Folder.prototype, 'exists', function () { return checked(host.folderExists(this.fsName)); });
    Folder.prototype.create = function () { return host.createFolder(this.fsName) === true; };
    global.Folder = Folder;

    var app = { typename: 'Application', displayDialogs: DialogModes.ALL,
                preferences: { rulerUnits: Units.PIXELS, typeUnits: Units.POINTS } };
    property(app, 'activeDocument', function () {
        var id = host.activeDocument();
        if (!id) throw new Error('There is no document open.');
        return new Document(id);
    }, function (document) { checked(host.setActiveDocument(document._id)); });
    property(app, 'documents', function () {
        var ids = host.documents(), result = [];
        for (var i = 0; i < ids.length; ++i) result.push(new Document(ids[i]));
        return Collection(result, 'Documents');
    });
    global.app = app;
    global.$ = { writeln: function () { host.writeln(Array.prototype.join.call(arguments, '')); } };
    global.alert = function (text) { host.writeln(String(text)); };
})(this, __orvHost);
