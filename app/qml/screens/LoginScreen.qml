import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// The sign-in screen: one centred column, at most 420 wide, scrollable when the window is short.
Pane {
    id: screen
    objectName: "loginScreen"
    padding: 0
    Accessible.name: "Sign in"

    readonly property appPalette palette: PaletteContext.palette
    readonly property bool busy: KelvoryApp.auth.busy
    // The message of the last failed attempt; empty when there is none.
    property string errorText: ""

    background: Rectangle {
        color: screen.palette.background
    }

    // Validates both fields, then signs in. Fields are validated only here, on submit.
    function submit() {
        const login = loginField.text.trim()
        loginField.errorText = login.length === 0 ? "Enter your email or username" : ""
        passwordField.errorText = passwordField.text.length === 0 ? "Enter your password" : ""
        if (loginField.errorText !== "" || passwordField.errorText !== "")
            return
        errorText = ""
        KelvoryApp.auth.submitLogin(login, passwordField.text)
    }

    Connections {
        target: KelvoryApp.auth
        function onLoginFailed(message) {
            screen.errorText = message
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 64)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(420, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(32, (scroller.contentHeight - implicitHeight) / 2)
            spacing: 0

            BrandMark {
                size: 26
                Layout.bottomMargin: 28
            }

            Label {
                text: "Welcome back"
                font.pixelSize: 24
                font.weight: Font.ExtraBold
                color: screen.palette.text
                Layout.bottomMargin: 6
            }

            Label {
                text: "Sign in with your Quorvane account"
                color: screen.palette.muted
                font.pixelSize: 15
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.bottomMargin: 28
            }

            ErrorBanner {
                objectName: "errorBanner"
                visible: screen.errorText !== ""
                message: screen.errorText
                Layout.fillWidth: true
            }

            FieldLabel {
                id: loginLabel
                text: "Email or username"
            }

            FormTextField {
                id: loginField
                objectName: "loginField"
                Accessible.name: loginLabel.text
                placeholderText: KelvoryApp.exampleEmail + " or username"
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhEmailCharactersOnly
                focus: true
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                Keys.onReturnPressed: passwordField.forceActiveFocus()
                Keys.onEnterPressed: passwordField.forceActiveFocus()
            }

            FieldLabel {
                id: passwordLabel
                text: "Password"
            }

            FormTextField {
                id: passwordField
                objectName: "passwordField"
                Accessible.name: passwordLabel.text
                decorativeHint: "••••••••"
                echoMode: TextInput.Password
                passwordCharacter: "•"
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                Layout.fillWidth: true
                Layout.bottomMargin: 24
                Keys.onReturnPressed: screen.submit()
                Keys.onEnterPressed: screen.submit()
            }

            AccentButton {
                objectName: "signInButton"
                text: "Sign in"
                busy: screen.busy
                Layout.fillWidth: true
                Layout.bottomMargin: 24
                onClicked: screen.submit()
            }

            Label {
                text: "New here? Create your account at " + KelvoryApp.serviceAddress + ", then sign in here."
                textFormat: Text.PlainText
                color: screen.palette.muted
                font.pixelSize: 13
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
        }
    }
}
