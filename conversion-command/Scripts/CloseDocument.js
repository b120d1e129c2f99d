// Closes the active document; the host asks the user about unsaved changes.
app.activeDocument.close(SaveOptions.PROMPTTOSAVECHANGES);
