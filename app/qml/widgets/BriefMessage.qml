import QtQuick
import QtQuick.Controls
import Kelvory

// A brief message at the bottom of the window; a new one replaces the one on show.
Popup {
    id: message

    property alias text: label.text

    function show(text) {
        close()
        label.text = text
        open()
        timer.restart()
    }

    x: (parent.width - width) / 2
    y: parent.height - height - 24
    width: Math.min(560, parent.width - 32)
    padding: 14
    closePolicy: Popup.CloseOnEscape
    modal: false
    focus: false
    background: Rectangle {
        radius: 10
        color: PaletteContext.dark ? "#f3f4f6" : "#1f2937"
    }
    contentItem: Text {
        id: label
        objectName: "briefMessageText"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: PaletteContext.dark ? "#0f1222" : "white"
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 14
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    Timer {
        id: timer
        interval: 4000
        onTriggered: message.close()
    }
}
