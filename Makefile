# The two everyday commands: `make run` builds and starts the game, `make test` runs every test.
JOBS ?= $(shell nproc)
# Until the consent screens, the menus and the tutorial exist, a plain `make run` opens pack 1, level 2.
ARGS ?= --level 1,2

# `make fuzz` runs every fuzz harness for FUZZ_SECONDS each, JOBS at a time (clang builds them).
FUZZ_SECONDS ?= 60

.PHONY: run test bench fuzz bootstrap release debug clean

bootstrap:
	@./scripts/bootstrap.sh

release: bootstrap
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

debug: bootstrap
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

run: release
	./build/release/zorvel $(ARGS)

test: debug
	ctest --preset debug -j $(JOBS)

bench: release
	cmake --build --preset release -j $(JOBS) --target bench

fuzz: bootstrap
	cmake --preset fuzz -DZORVEL_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build --preset fuzz -j $(JOBS) --target fuzz

clean:
	rm -rf build
