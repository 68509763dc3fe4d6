import QtQuick

// The dimming behind a modal sheet, dialog or drawer: the same dark veil in both themes.
Rectangle {
    color: "#66000000"
}
