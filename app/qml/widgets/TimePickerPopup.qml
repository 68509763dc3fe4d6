import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// A time of day to pick on two wheels (hours and minutes), or to type ("14:30", "2:30 pm").
// picked(hour, minute) on OK; nothing on Cancel or Escape.
Popup {
    id: picker

    signal picked(int hour, int minute)

    function openOn(hour, minute) {
        hours.currentIndex = hour
        minutes.currentIndex = minute
        typed.text = pad(hour) + ":" + pad(minute)
        open()
    }

    function pad(n) {
        return (n < 10 ? "0" : "") + n
    }

    function accept() {
        picker.close()
        picker.picked(hours.currentIndex, minutes.currentIndex)
    }

    parent: Overlay.overlay
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 2)
    width: 300
    modal: true
    focus: true
    padding: 18
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Scrim {}

    onOpened: {
        // A wheel given its index while hidden draws the rows of another one until it is laid
        // out; placing the views once shown brings the chosen numbers to the middle.
        hours.positionViewAtIndex(hours.currentIndex, Tumbler.Center)
        minutes.positionViewAtIndex(minutes.currentIndex, Tumbler.Center)
        typed.forceActiveFocus()
        typed.selectAll()
    }

    background: Rectangle {
        radius: 20
        color: PaletteContext.palette.surface
    }

    contentItem: ColumnLayout {
        Accessible.role: Accessible.Dialog
        Accessible.name: "Pick a time"
        spacing: 10

        FormTextField {
            id: typed
            objectName: "typedTime"
            Layout.fillWidth: true
            placeholderText: "Type a time, e.g. 14:30"
            Accessible.name: "Time"
            readonly property string shown: PickerText.timeText(text)
            errorText: text !== "" && shown === "" ? "Not a time I can read." : ""
            onTextEdited: {
                if (shown !== "") {
                    hours.currentIndex = Number(shown.substring(0, 2))
                    minutes.currentIndex = Number(shown.substring(3, 5))
                }
            }
            onAccepted: picker.accept()
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 4

            Tumbler {
                id: hours
                objectName: "hourWheel"
                model: 24
                visibleItemCount: 5
                Accessible.role: Accessible.SpinBox
                Accessible.name: "Hour " + currentIndex
                Keys.onUpPressed: currentIndex = (currentIndex + 23) % 24
                Keys.onDownPressed: currentIndex = (currentIndex + 1) % 24
                onCurrentIndexChanged: if (!typed.activeFocus) typed.text = picker.pad(currentIndex) + ":" + picker.pad(minutes.currentIndex)
                delegate: Text {
                    required property int index
                    text: picker.pad(index)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / (hours.visibleItemCount / 2)
                    color: PaletteContext.palette.text
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 18
                }
            }
            Text {
                text: ":"
                color: PaletteContext.palette.text
                font.pixelSize: 18
            }
            Tumbler {
                id: minutes
                objectName: "minuteWheel"
                model: 60
                visibleItemCount: 5
                Accessible.role: Accessible.SpinBox
                Accessible.name: "Minute " + currentIndex
                Keys.onUpPressed: currentIndex = (currentIndex + 59) % 60
                Keys.onDownPressed: currentIndex = (currentIndex + 1) % 60
                onCurrentIndexChanged: if (!typed.activeFocus) typed.text = picker.pad(hours.currentIndex) + ":" + picker.pad(currentIndex)
                delegate: Text {
                    required property int index
                    text: picker.pad(index)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / (minutes.visibleItemCount / 2)
                    color: PaletteContext.palette.text
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 18
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            TextAction {
                text: "Cancel"
                onClicked: picker.close()
            }
            AccentButton {
                objectName: "pickTime"
                text: "OK"
                Accessible.name: "Use this time"
                onClicked: picker.accept()
            }
        }
    }
}
