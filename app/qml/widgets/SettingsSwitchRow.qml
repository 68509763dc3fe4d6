import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelvory

// A setting that is on or off: its title over a one-line subtitle, and a switch at the right.
// `checked` follows the stored value; a flip reports the new value through `flipped`, and the
// switch shows the stored value again when `resync()` is called (after a save that failed).
RowLayout {
    id: row

    property string title
    property string subtitle
    property bool checked: false
    property alias switchEnabled: toggle.enabled

    signal flipped(bool on)

    function flip() {
        if (!toggle.enabled)
            return
        toggle.toggle()
        row.flipped(toggle.checked)
    }

    function resync() {
        toggle.checked = Qt.binding(() => row.checked)
    }

    spacing: 12

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: PaletteContext.palette.text
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.Medium
        }
        Text {
            objectName: "switchSubtitle"
            Layout.fillWidth: true
            text: row.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: PaletteContext.palette.muted
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 13
        }
    }

    Switch {
        id: toggle
        objectName: "switch"

        checked: row.checked
        focusPolicy: Qt.StrongFocus
        Material.accent: PaletteContext.palette.accent
        Accessible.role: Accessible.CheckBox
        Accessible.name: row.title
        Accessible.description: row.subtitle
        Accessible.onToggleAction: row.flip()
        Accessible.onPressAction: row.flip()
        Keys.onReturnPressed: row.flip()
        Keys.onEnterPressed: row.flip()
        onToggled: row.flipped(checked)
    }
}
