# The two everyday commands: `make demo` and `make test`. Each installs what is missing first.
.PHONY: demo test bench screens deps

deps:
	scripts/install-deps

demo: deps
	cmake --preset release >/dev/null
	cmake --build --preset demo
	scripts/run-demo build/release

test: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	scripts/run-tests build/asan

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release
	scripts/run-bench build/release

screens: deps
	cmake --preset release >/dev/null
	cmake --build --preset release
	scripts/render-screens build/release
