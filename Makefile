# The two everyday commands: `make run` builds and starts the game, `make test` runs every test.
JOBS ?= $(shell nproc)
# Until the consent screens, the menus and the tutorial exist, a plain `make run` opens pack 1, level 2.
ARGS ?= --level 1,2

.PHONY: run test bench package bootstrap release debug clean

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

# The Debian package, build/release/zorvel_<version>_<arch>.deb (install with apt install ./build/release/zorvel_*.deb).
package: release
	cd build/release && cpack

bench: release
	cmake --build --preset release -j $(JOBS) --target bench

clean:
	rm -rf build
