# The project's two commands: `make play` plays the game, `make test` runs the tests.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
ARGS ?=
FUZZ_SECONDS ?= 60

.PHONY: play test build-release build-test bench clean

play: build-release
	./$(RELEASE_DIR)/slingshot play $(ARGS)

# The test suite, then a minute of fuzzing for every file the game reads (fresh corpora from the shipped files).
test: build-test
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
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

clean:
	rm -rf build
