import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelvory

// "Home-screen widget": its theme, the opacity of its background (previewed while the slider
// moves, stored when it is let go) and the order of its tasks.
SettingsSection {
    id: section
    objectName: "widgetSection"

    readonly property var settings: KelvoryApp.settings

    title: "Home-screen widget"

    ChoiceRow {
        objectName: "widgetThemeRow"
        Layout.fillWidth: true
        label: "Widget theme"
        value: section.settings.widgetTheme
        onChanged: choice => section.settings.setWidgetTheme(choice)
    }

    Caption {
        Layout.topMargin: 8
        text: "Background"
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Slider {
            id: slider
            objectName: "opacitySlider"

            Layout.fillWidth: true
            from: 0
            to: 100
            stepSize: 5
            snapMode: Slider.SnapAlways
            value: section.settings.widgetOpacity
            focusPolicy: Qt.StrongFocus
            Material.accent: PaletteContext.palette.accent
            Accessible.name: "Background " + Math.round(value) + "%"
            // Each step is previewed; a drag is stored when let go, a key step at once.
            onMoved: {
                section.settings.previewWidgetOpacity(Math.round(value))
                if (!pressed)
                    section.settings.commitWidgetOpacity(Math.round(value))
            }
            onPressedChanged: {
                if (!pressed)
                    section.settings.commitWidgetOpacity(Math.round(value))
            }

            ToolTip {
                parent: slider.handle
                visible: slider.pressed
                text: Math.round(slider.value) + "%"
            }
        }
        Text {
            objectName: "opacityValue"
            Layout.preferredWidth: 44
            horizontalAlignment: Text.AlignRight
            text: Math.round(slider.value) + "%"
            textFormat: Text.PlainText
            color: PaletteContext.palette.text
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
    }
    SettingsNote {
        objectName: "opacityHint"
        text: SettingsFacts.opacityHint(section.settings.widgetOpacity)
    }

    Caption {
        Layout.topMargin: 8
        text: "Sort tasks by"
    }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        Accessible.role: Accessible.Grouping
        Accessible.name: "Sort tasks by"

        Repeater {
            model: SettingChoices.widgetSorts

            Pill {
                required property var modelData
                objectName: "sort_" + modelData.key
                text: modelData.label
                selected: section.settings.widgetSort === modelData.value
                onClicked: section.settings.setWidgetSort(modelData.value)
            }
        }
    }
    SettingsNote {
        objectName: "sortHint"
        text: SettingsFacts.sortHint(section.settings.widgetSort)
    }
    SettingsNote {
        Layout.topMargin: 4
        text: "Use the arrows in the widget header to page through your groups. Tap a task's circle to mark it done without opening the app."
    }
}
