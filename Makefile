# The project's two commands: `make play` plays the game, `make test` runs the tests.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
ARGS ?=
FUZZ_SECONDS ?= 60

WEB_DIR := build/web
WEB_BUILD_DIR := build/web-build
WEB_PORT ?= 8080
WEB_BIND ?= 127.0.0.1

.PHONY: play test build-release build-test bench clean web serve test-web

play: build-release
	./$(RELEASE_DIR)/slingshot play $(ARGS)

# The test suite, then a minute of fuzzing for every file the game reads (fresh corpora from the shipped files).
test: build-test
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-web
	FUZZ_TOGETHER=1 FUZZ_BUILD=build/fuzz-ci FUZZ_BUILD_JOBS=$(JOBS) tools/fuzz $(FUZZ_SECONDS)

build-release:
	tools/bootstrap
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DSLINGSHOT_TESTS=OFF >/dev/null
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target slingshot

build-test:
	tools/bootstrap
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLINGSHOT_SANITIZE=ON -DSLINGSHOT_WERROR=ON >/dev/null
	cmake --build $(TEST_DIR) -j $(JOBS)

bench:
	bench/run

# The game for the browser: the page, its script, its WebAssembly module and the packed scenes in build/web.
web:
	JOBS=$(JOBS) tools/bootstrap --web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DSLINGSHOT_WEB_OUT=$(CURDIR)/$(WEB_DIR) >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD_DIR) -j $(JOBS)

# Serves build/web on localhost; WEB_BIND=0.0.0.0 lets a phone on the same network reach it.
serve:
	@test -f $(WEB_DIR)/index.html || { echo "no page yet: run make web"; exit 1; }
	cd $(WEB_DIR) && python3 -m http.server $(WEB_PORT) --bind $(WEB_BIND)

# The page played in headless Chromium; skipped when there is no web build.
test-web:
	@if [ -f $(WEB_DIR)/index.html ]; then \
	  [ -d web/node_modules/puppeteer-core ] || (cd web && npm ci --no-audit --no-fund --loglevel=error); \
	  node web/test/browser-test.mjs $(WEB_DIR) $(TEST_DIR)/slingshot; \
	else echo "browser test skipped: no web build in $(WEB_DIR) (make web builds it)"; fi

clean:
	rm -rf build
