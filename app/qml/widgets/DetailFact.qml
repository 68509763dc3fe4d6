import QtQuick
import QtQuick.Layouts
import Kelvory

// One fact of a task: its label in a narrow column and its value beside it.
RowLayout {
    id: fact

    property string label
    property string value
    property color ink: PaletteContext.palette.text
    property int weight: 400
    property color dot: "transparent"
    property bool showDot: false

    spacing: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    Text {
        Layout.preferredWidth: 74
        Layout.alignment: Qt.AlignTop
        text: fact.label
        textFormat: Text.PlainText
        color: PaletteContext.palette.faint
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 12
        font.weight: 600
        topPadding: 1
    }
    Rectangle {
        Layout.alignment: Qt.AlignVCenter
        Layout.rightMargin: 7
        visible: fact.showDot
        width: 9
        height: 9
        radius: 4.5
        color: fact.dot
    }
    Text {
        Layout.fillWidth: true
        text: fact.value
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: fact.ink
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 14
        font.weight: fact.weight
    }
}
