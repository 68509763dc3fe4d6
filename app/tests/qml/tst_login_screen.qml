import QtQuick
import QtTest
import Kelvory
import KelvoryTest

// TestCase items are invisible, so the screen under test lives beside it in a visible root.
Item {
    id: root
    width: 480
    height: 800

    Component {
        id: screenComponent
        LoginScreen {
            width: root.width
            height: root.height
        }
    }

    TestCase {
        id: test
        name: "LoginScreen"
        when: windowShown

        function makeScreen() {
            const screen = createTemporaryObject(screenComponent, root);
            verify(screen);
            // Clicks land where the layout puts the controls, so wait until it has.
            waitForRendering(screen);
            return screen;
        }

        function field(screen, name) {
            return findChild(screen, name);
        }

        function fill(screen, login, password) {
            field(screen, "loginField").text = login;
            field(screen, "passwordField").text = password;
        }

        function test_requiredFields_data() {
            return [{
                    "tag": "both empty",
                    "login": "",
                    "password": "",
                    "loginError": "Enter your email or username",
                    "passwordError": "Enter your password"
                }, {
                    "tag": "login only spaces",
                    "login": "   ",
                    "password": "secret",
                    "loginError": "Enter your email or username",
                    "passwordError": ""
                }, {
                    "tag": "password missing",
                    "login": "ann",
                    "password": "",
                    "loginError": "",
                    "passwordError": "Enter your password"
                },];
        }

        // A field's message is shown and reaches screen readers as an alert.
        function checkMessage(textField, message) {
            compare(textField.errorText, message);
            const alert = findChild(textField, "errorMessage");
            compare(alert.visible, message !== "");
            compare(alert.Accessible.role, Accessible.AlertMessage);
            compare(alert.Accessible.name, message);
        }

        function test_requiredFields(data) {
            const screen = makeScreen();
            const before = Fixture.requestCount;
            compare(field(screen, "loginField").errorText, "", "no message before the first submit");
            fill(screen, data.login, data.password);
            mouseClick(field(screen, "signInButton"));
            checkMessage(field(screen, "loginField"), data.loginError);
            checkMessage(field(screen, "passwordField"), data.passwordError);
            compare(Fixture.requestCount, before, "nothing is sent while a field is invalid");
        }

        function test_accessibleNames() {
            const screen = makeScreen();
            const login = field(screen, "loginField");
            const password = field(screen, "passwordField");
            compare(screen.Accessible.name, "Sign in");
            compare(login.Accessible.name, "Email or username");
            compare(password.Accessible.name, "Password");
            // Screen readers read a placeholder out as the description: the bullets are drawn instead.
            compare(password.placeholderText, "");
            compare(password.Accessible.description, "");
            fill(screen, "ann", "s3cret-pass");
            compare(password.Accessible.name, "Password");
            compare(password.Accessible.description, "");
        }

        function test_pressActionSignsIn() {
            Fixture.answerSignIn(400, '{"detail": "No."}');
            const screen = makeScreen();
            fill(screen, "ann", "secret-pass");
            const before = Fixture.requestCount;
            field(screen, "signInButton").Accessible.pressAction();
            tryCompare(Fixture, "requestCount", before + 1);
            compare(Fixture.lastBody().login, "ann");
            tryCompare(findChild(screen, "errorBanner"), "visible", true);
        }

        function test_enterSubmitsTrimmedLoginAndPasswordAsTyped() {
            Fixture.answerSignIn(400, '{"detail": "Unable to log in with the provided credentials."}');
            const screen = makeScreen();
            fill(screen, "  ann@example.com  ", " pass word ");
            field(screen, "passwordField").forceActiveFocus();
            const before = Fixture.requestCount;
            keyClick(Qt.Key_Return);
            tryCompare(Fixture, "requestCount", before + 1);
            const body = Fixture.lastBody();
            compare(body.login, "ann@example.com");
            compare(body.password, " pass word ");
            compare(body.app, "list");
            compare(body.device, "Kelvory on windows");
        }

        function test_banner_data() {
            return [{
                    "tag": "detail",
                    "status": 400,
                    "body": '{"detail": "Unable to log in with the provided credentials."}',
                    "message": "Unable to log in with the provided credentials."
                }, {
                    "tag": "first field error",
                    "status": 400,
                    "body": '{"password": ["This field may not be blank."], "login": ["x"]}',
                    "message": "This field may not be blank."
                }, {
                    "tag": "throttled",
                    "status": 429,
                    "body": '{"detail": "Too many failed sign-in attempts. Try again in 14 minutes."}',
                    "message": "Too many failed sign-in attempts. Try again in 14 minutes."
                }, {
                    "tag": "not JSON",
                    "status": 502,
                    "body": "<html>Bad gateway</html>",
                    "message": "Could not reach the server. Check your connection."
                }, {
                    "tag": "no token in answer",
                    "status": 200,
                    "body": '{"key": "abc"}',
                    "message": "Could not reach the server. Check your connection."
                },];
        }

        function test_banner(data) {
            Fixture.answerSignIn(data.status, data.body);
            const screen = makeScreen();
            const banner = findChild(screen, "errorBanner");
            verify(!banner.visible);
            fill(screen, "ann", "secret-pass");
            mouseClick(field(screen, "signInButton"));
            tryCompare(banner, "visible", true);
            compare(banner.message, data.message);
            compare(banner.Accessible.role, Accessible.AlertMessage);
            compare(banner.Accessible.name, data.message);
            compare(field(screen, "loginField").text, "ann", "the typed text stays");
        }

        function test_buttonDisabledWhileBusy() {
            Fixture.answerSignIn(400, '{"detail": "No."}');
            const screen = makeScreen();
            const button = field(screen, "signInButton");
            fill(screen, "ann", "secret-pass");
            Fixture.hold();
            mouseClick(button);
            tryCompare(button, "enabled", false);
            verify(button.busy);
            Fixture.release();
            tryCompare(button, "enabled", true);
            tryCompare(findChild(screen, "errorBanner"), "visible", true);
        }
    }
}
