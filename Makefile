# The two everyday commands: `make run` builds and starts the game, `make test` runs every test.
JOBS ?= $(shell nproc)
# A plain `make run` starts the game from its launch screen, as a player meets it; for work on one
# level, `make run ARGS="--level 1,2"` opens it straight away.
ARGS ?=

# `make fuzz` runs every fuzz harness for FUZZ_SECONDS each, JOBS at a time (clang builds them).
FUZZ_SECONDS ?= 60

.PHONY: run test bench fuzz package bootstrap bootstrap-game release debug clang game clean soak tour format voice-sheet web web-serve

bootstrap:
	@./setup/bootstrap.sh

# What the game alone needs: a first start installs no test tools.
bootstrap-game:
	@./setup/bootstrap.sh --game

release: bootstrap
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

debug: bootstrap
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

# The same tree with clang in build/clang, and its tests: the code builds without warnings under
# both compilers.
clang: bootstrap
	cmake --preset clang
	cmake --build --preset clang -j $(JOBS)
	cd build/clang && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest -j $(JOBS) -E Package

# Only the game and its assets: a first start builds no tests and no benchmarks.
game: bootstrap-game
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target zorvel

run: game
	./build/release/zorvel $(ARGS)

# The web page is built too: its browser tests are part of the run.
test: debug web
	ctest --preset debug -j $(JOBS)

# The game as a web page: build/web/site is a folder of static files any web server can serve
# (build/web/test-site is the same page with the browser tests' hook). The libraries are built
# from Debian's sources once, into build/web-deps; the assets are the debug build's.
web: bootstrap
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS) --target assets
	JOBS=$(JOBS) ./setup/web-deps.sh
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

# Serves the page on http://127.0.0.1:$(WEB_PORT)/ for a person to open in a browser.
WEB_PORT ?= 8080
web-serve: web
	python3 -m http.server --bind 127.0.0.1 --directory build/web/site $(WEB_PORT)

# The Debian package, build/release/zorvel_<version>_<arch>.deb (install with apt install ./build/release/zorvel_*.deb).
package: release
	cd build/release && cpack

# Ends with a table of every benchmark's figures against their goals.
bench: release
	rm -rf build/release/bench-results
	cmake --build --preset release -j $(JOBS) --target bench

fuzz: bootstrap
	cmake --preset fuzz -DZORVEL_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build --preset fuzz -j $(JOBS) --target fuzz

# Every pack level in one headless game (release build), with its figures; CTest runs it too.
soak: release
	cmake --build --preset release -j $(JOBS) --target soak

# A picture of every screen at 1080x1920, 720x1280 and 1536x2048 with a contact sheet per size,
# in build/release/tour/<size>/.
tour: game
	cmake --build --preset release -j $(JOBS) --target tour

# What the voice says in packs 1 and 2, phonemes and stress, in build/release/voice-sheet.md.
voice-sheet: release
	cmake --build --preset release -j $(JOBS) --target voice_sheet

# Rewrites every C++ file that drifts from the repository's clang-format style; the test run checks it.
format:
	./setup/format.sh

clean:
	rm -rf build
