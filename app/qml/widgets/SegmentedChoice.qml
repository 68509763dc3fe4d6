import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// Equal segments side by side, one of them chosen. Arrow keys move the choice.
RowLayout {
    id: choice

    property var labels: []
    property int currentIndex: 0
    property string name

    signal picked(int index)

    spacing: 8
    Accessible.role: Accessible.Grouping
    Accessible.name: name

    Repeater {
        model: choice.labels

        RadioChoice {
            id: segment

            required property int index
            required property string modelData
            readonly property bool selected: index === choice.currentIndex

            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: modelData
            checked: selected
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            topPadding: 10
            bottomPadding: 10
            Accessible.name: text
            Accessible.onPressAction: choice.picked(index)
            Keys.onLeftPressed: choice.picked(Math.max(0, choice.currentIndex - 1))
            Keys.onRightPressed: choice.picked(Math.min(choice.labels.length - 1, choice.currentIndex + 1))
            Keys.onSpacePressed: choice.picked(index)
            onClicked: choice.picked(index)

            background: Rectangle {
                radius: 12
                color: segment.selected ? "#F0FDFA" : segment.hovered ? PaletteContext.palette.background : PaletteContext.palette.surface
                border.width: segment.visualFocus ? 2 : 1
                border.color: segment.selected || segment.visualFocus ? "#14B8A6" : PaletteContext.palette.border
            }
            contentItem: Text {
                text: segment.text
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: segment.selected ? "#0D9488" : PaletteContext.palette.muted
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 14
                font.weight: segment.selected ? 700 : 500
            }
        }
    }
}
